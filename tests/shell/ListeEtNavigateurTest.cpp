// Liste remplie après son premier dessin, et icônes des navigateurs partagées.
#include "main/shell/DataSource.h"
#include "main/shell/ListeLiee.h"
#include "main/shell/NavigateurLie.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Every test gets a fresh app folder and a table at the relative path "tables/fiches", with one
// string field NomProduit of width 20 and one definition over that field. The table holds three
// records, added in the order Biscuits, Confiture, Thé vert, so row indexes 0, 1 and 2 match that
// order in every test.
class ListeEtNavigateur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("tables"));
        table.createTable({{QStringLiteral("NomProduit"), FieldType::String, 20}},
                          {{QString(), {QStringLiteral("NomProduit")}, true, false, false}});
        table.open();
        for (const char* nom : {"Biscuits", "Confiture", "Thé vert"})
            ajouteEnregistrement(table, {{Champs::NomProduit, QString::fromUtf8(nom)}});
    }

    // Reads the text of each model row in the view's own model column, so a list bound to a column
    // other than 0 still yields the names it shows. A model with zero rows gives an empty list.
    static QStringList lignes(const QListView& vue)
    {
        QStringList noms;
        for (int i = 0; i < vue.model()->rowCount(); ++i)
            noms << vue.model()->index(i, vue.modelColumn()).data().toString();
        return noms;
    }

    // folder is declared before table, so it is built first and destroyed last. SetUp's mkpath and
    // the relative table path both depend on the directory in force at that point.
    TestAppFolder folder;
    Table table{QStringLiteral("tables/fiches")};
};

// Montrée avec sa fenêtre, la liste ne lit rien de la table avant d'être dessinée ; elle se
// remplit ensuite, placée sur l'enregistrement courant.
TEST_F(ListeEtNavigateur, ListeRemplieApresSonPremierDessinSurLeCourant)
{
    DataSource source(&table);
    ASSERT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("Confiture")));
    QWidget fenetre;
    auto* vue = new QListView(&fenetre);
    // With ApresPremierDessin, the view's model stays empty until the window has been painted,
    // even though the table is already open and positioned.
    new ListeLiee(source, QStringLiteral("NomProduit"), vue, ListeLiee::Remplissage::ApresPremierDessin);
    fenetre.show();
    EXPECT_EQ(vue->model()->rowCount(), 0);

    // qWaitFor runs the event loop until the condition holds or its default timeout runs out. This
    // lets the first paint happen and the deferred fill run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vue->model()->rowCount() > 0; }));
    EXPECT_EQ(lignes(*vue), strings({"Biscuits", "Confiture", "Thé vert"}));
    // Row 1 is Confiture, the record that locate made current before the list existed.
    EXPECT_EQ(vue->currentIndex().row(), 1);
    // Remplie, elle suit le curseur comme une liste remplie d'emblée.
    table.last();
    // last() makes the third record current; the view follows through the event loop, hence the
    // second wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vue->currentIndex().row() == 2; }));
}

TEST_F(ListeEtNavigateur, ListeImmediateRemplieDesSaCreation)
{
    DataSource source(&table);
    QListView vue;
    // Without a Remplissage argument, the list is filled in its constructor, so it is checked at
    // once with no event loop.
    ListeLiee liste(source, QStringLiteral("NomProduit"), &vue);
    EXPECT_EQ(lignes(vue), strings({"Biscuits", "Confiture", "Thé vert"}));
}

// Chaque bouton reçoit l'icône du style, lue une fois pour tous les navigateurs.
TEST_F(ListeEtNavigateur, IconesDuStylePartageesEntreNavigateurs)
{
    // Each entry pairs a button-name suffix with the style pixmap its button must show.
    const std::pair<const char*, QStyle::StandardPixmap> attendues[] = {
        {"Premier", QStyle::SP_MediaSkipBackward}, {"Precedent", QStyle::SP_ArrowLeft},
        {"Suivant", QStyle::SP_ArrowRight},        {"Dernier", QStyle::SP_MediaSkipForward},
        {"Supprimer", QStyle::SP_TrashIcon},       {"Modifier", QStyle::SP_ArrowUp},
        {"Valider", QStyle::SP_DialogApplyButton}, {"Annuler", QStyle::SP_DialogCancelButton},
        {"Actualiser", QStyle::SP_BrowserReload},
    };
    DataSource source(&table);
    // The two navigator widgets are built the same way: nine buttons named DBNavigator1 plus the
    // suffix, each with text "+" and a tooltip "Bulle " plus the suffix.
    QWidget navigateurs[2];
    for (QWidget& navigateur : navigateurs) {
        auto* disposition = new QVBoxLayout(&navigateur);
        for (const auto& [fin, icone] : attendues) {
            auto* bouton = new QPushButton(QStringLiteral("+"), &navigateur);
            bouton->setObjectName(QStringLiteral("DBNavigator1") + QLatin1String(fin));
            bouton->setToolTip(QStringLiteral("Bulle ") + QLatin1String(fin));
            disposition->addWidget(bouton);
        }
        // The NavigateurLie is attached only after its buttons exist, so it can find them by name.
        new NavigateurLie(&navigateur, source);
    }
    for (const auto& [fin, icone] : attendues) {
        SCOPED_TRACE(fin);
        const QString nom = QStringLiteral("DBNavigator1") + QLatin1String(fin);
        const auto* premier = navigateurs[0].findChild<QPushButton*>(nom);
        const auto* second = navigateurs[1].findChild<QPushButton*>(nom);
        ASSERT_TRUE(premier && second);
        // The "+" text is cleared, and the tooltip text becomes the accessible name.
        EXPECT_TRUE(premier->text().isEmpty());
        EXPECT_EQ(premier->accessibleName(), QStringLiteral("Bulle ") + QLatin1String(fin));
        const QImage style = premier->style()->standardIcon(icone).pixmap(16).toImage();
        ASSERT_FALSE(style.isNull());
        EXPECT_EQ(premier->icon().pixmap(16).toImage(), style);
        // The same cacheKey means both navigators hold one shared icon, not two loaded separately.
        EXPECT_EQ(second->icon().cacheKey(), premier->icon().cacheKey());
    }
}

} // namespace
