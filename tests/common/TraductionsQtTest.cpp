/*
 * Loads Qt's own translations into the running application with chargeTraductionsQt, then checks
 * that standard dialog buttons and a string from a Qt-internal translation context come back in
 * French.
 */
#include "common/TraductionsQt.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

// Les boutons des dialogues de Qt lui-même sont en français une fois les traductions chargées.
TEST(TraductionsQt, LesDialoguesDeQtParlentFrancais)
{
    ASSERT_TRUE(chargeTraductionsQt(*QCoreApplication::instance()));
    QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Close);
    // The '&' shortcut markers are removed so the check does not depend on which letter the
    // translation marks as a keyboard shortcut.
    EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Annuler"));
    EXPECT_EQ(boutons.button(QDialogButtonBox::Close)->text().remove(QLatin1Char('&')),
              QStringLiteral("Fermer"));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
              QStringLiteral("Aperçu avant impression"));
}
