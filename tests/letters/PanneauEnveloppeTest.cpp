// Panneau « Enveloppe » : fichier recréé depuis les boîtes, enregistrement tel quel ou contrôlé.
#include "main/letters/PanneauEnveloppe.h"

#include "support/DialoguesScript.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"
#include "support/TestFichiers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using Courriers::ReglagesEnveloppe;

class PanneauEnveloppeTest : public ::testing::Test
{
protected:
    // Reads the raw bytes of params/Envel.txt, so the CRLF line ends and any zero padding are
    // compared exactly.
    QByteArray envel() const { return contenu(folder.path(QStringLiteral("params/Envel.txt"))); }

    TestAppFolder folder;
    DialoguesScript script;
    // The panel is built on the test folder. The control members below are initialised after it,
    // in declaration order, so each lookup finds an existing widget.
    PanneauEnveloppe panneau{folder.path()};
    QLineEdit* Edit12 = controle<QLineEdit>(&panneau, "Edit12");
    QLineEdit* Edit13 = controle<QLineEdit>(&panneau, "Edit13");
    QRadioButton* RadioButton31 = controle<QRadioButton>(&panneau, "RadioButton31");
    QRadioButton* RadioButton32 = controle<QRadioButton>(&panneau, "RadioButton32");
};

TEST_F(PanneauEnveloppeTest, PremierChargementRecreeLeFichierDepuisLesBoites)
{
    EXPECT_EQ(panneau.title(), QStringLiteral("Enveloppe"));
    for (QLineEdit* boite : {Edit12, Edit13}) {
        EXPECT_EQ(boite->toolTip(), QStringLiteral("Valeur ente 90 et 210 mm"));
        EXPECT_EQ(boite->maxLength(), 3);
    }
    const QStringList libelles = [this] {
        QStringList textes;
        for (const QLabel* l : panneau.findChildren<QLabel*>())
            textes << l->text() << l->toolTip();
        return textes;
    }();
    for (const char* texte :
         {"Largeur enveloppe :", "Hauteur enveloppe :", "Enveloppe verticale", "Enveloppe horizontale"})
        EXPECT_TRUE(libelles.contains(QString::fromUtf8(texte))) << texte;
    EXPECT_FALSE(controle<QLabel>(&panneau, "ImageEnveloppeVerticale")->pixmap().isNull());
    EXPECT_EQ(controle<QPushButton>(&panneau, "RbButton6")->toolTip(),
              QStringLiteral("Enregistre paramètres enveloppe"));

    // With no file yet, loading writes the defaults verti, 210, 110 and checks the vertical radio
    // button.
    panneau.ChargeParametresEnveloppe();
    EXPECT_EQ(envel(), QByteArray("verti\r\n210\r\n110\r\n"));
    EXPECT_EQ(panneau.reglages(), (ReglagesEnveloppe{QStringLiteral("verti"), 210, 110}));
    EXPECT_TRUE(RadioButton31->isChecked());

    // Un fichier lisible est montré tel quel, sans être réécrit.
    ecrit(folder.path(QStringLiteral("params/Envel.txt")), "hori\r\n150\r\n095\r\n");
    panneau.ChargeParametresEnveloppe();
    EXPECT_EQ(Edit12->text(), QStringLiteral("150"));
    EXPECT_EQ(Edit13->text(), QStringLiteral("95"));
    EXPECT_TRUE(RadioButton32->isChecked());
    EXPECT_EQ(panneau.reglages(), (ReglagesEnveloppe{QStringLiteral("hori"), 150, 95}));
    EXPECT_EQ(envel(), QByteArray("hori\r\n150\r\n095\r\n"));
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(PanneauEnveloppeTest, EnregistrementSansControleDonne200Et100AuxSaisiesNonEntieres)
{
    Edit12->setText(QStringLiteral("a1"));
    Edit13->setText(QStringLiteral("9x"));
    RadioButton32->setChecked(true);
    // Non-integer entries become 200 and 100 with no message. The file and the settings take these
    // values.
    panneau.SauveParametresEnveloppe2();
    EXPECT_EQ(Edit12->text(), QStringLiteral("200"));
    EXPECT_EQ(Edit13->text(), QStringLiteral("100"));
    EXPECT_EQ(envel(), QByteArray("hori\r\n200\r\n100\r\n"));
    EXPECT_EQ(panneau.reglages(), (ReglagesEnveloppe{QStringLiteral("hori"), 200, 100}));

    // Fichier illisible au chargement : les boîtes du moment sont enregistrées, sans contrôle.
    QFile::remove(folder.path(QStringLiteral("params/Envel.txt")));
    Edit12->setText(QStringLiteral("40"));
    RadioButton31->setChecked(true);
    panneau.ChargeParametresEnveloppe();
    EXPECT_EQ(envel(), QByteArray("verti\r\n40\r\n100\r\n"));
    EXPECT_TRUE(script.appels().isEmpty());
}

TEST_F(PanneauEnveloppeTest, EnregistrerControleChaqueDimensionEtLeDit)
{
    const QString largeurInf =
        QStringLiteral("La largeur de l'enveloppe ne peut pas être inférieure à 90 mm.");
    const QString largeurSup =
        QStringLiteral("La largeur de l'enveloppe ne peut pas être supérieure à 210 mm.");
    const QString hauteurInf =
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être inférieure à 90 mm.");
    const QString hauteurSup =
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être supérieure à 210 mm.");
    struct Cas
    {
        QString largeur, hauteur;
        QStringList messages;
        QString largeurFinale, hauteurFinale;
    };
    // Out-of-range values are clamped to 90 or 210 with one message per dimension. Non-integers
    // silently become 210 and 110, not the 200 and 100 of the unchecked save. 95 by 90 passes
    // because 90 is allowed.
    const Cas cas[] = {
        {QStringLiteral("89"),
         QStringLiteral("211"),
         {largeurInf, hauteurSup},
         QStringLiteral("90"),
         QStringLiteral("210")},
        {QStringLiteral("300"),
         QStringLiteral("12"),
         {largeurSup, hauteurInf},
         QStringLiteral("210"),
         QStringLiteral("90")},
        {QStringLiteral("x"), QStringLiteral("y"), {}, QStringLiteral("210"), QStringLiteral("110")},
        {QStringLiteral("95"), QStringLiteral("90"), {}, QStringLiteral("95"), QStringLiteral("90")},
    };
    for (const Cas& c : cas) {
        // Tags every failure inside the loop with the case's width and height.
        SCOPED_TRACE(c.largeur.toStdString() + " x " + c.hauteur.toStdString());
        script.oublieAppels();
        Edit12->setText(c.largeur);
        Edit13->setText(c.hauteur);
        RadioButton32->setChecked(true);
        controle<QPushButton>(&panneau, "RbButton6")->click();
        QStringList messages;
        for (const DialoguesScript::Appel& appel : script.appels()) {
            EXPECT_EQ(appel.genre, DialoguesScript::Genre::Information);
            EXPECT_EQ(appel.titre, QStringLiteral("Attention !"));
            messages << appel.texte;
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(Edit12->text(), c.largeurFinale);
        EXPECT_EQ(Edit13->text(), c.hauteurFinale);
        // The saved file holds the values as typed or clamped, without zero padding, so 90 is
        // written as "90".
        EXPECT_EQ(envel(),
                  (QStringLiteral("hori\r\n%1\r\n%2\r\n").arg(c.largeurFinale, c.hauteurFinale).toLatin1()));
    }
}

} // namespace
