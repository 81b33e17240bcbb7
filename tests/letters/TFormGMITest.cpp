// Fenêtre du GMI sur les vraies listes sor du dossier d'application : remplissage depuis la
// fiche, génération par la sortie, annulation, aide.
#include "main/letters/TFormGMI.h"

#include "support/TestAppFolder.h"
#include "support/TestControles.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects the LISTE1 column of every row in the file at gmi.TableSOR1, in file order, so a test
// can check that each generated text opens with one of these sentence starts.
QStringList debutsDePhrase1(const TFormGMI& gmi)
{
    // Lecture par une autre table : la fenêtre garde ses curseurs pour elle.
    Table sor1;
    sor1.setTableType(TableType::DBase);
    sor1.setTableName(gmi.TableSOR1.filePath());
    sor1.open();
    QStringList debuts;
    // Walks from first() until eof(); an empty table gives an empty list, and then the any_of
    // check in ChaqueGenerationRemplaceLaPrecedente fails for every text.
    for (sor1.first(); !sor1.eof(); sor1.next())
        debuts << sor1.text(QStringLiteral("LISTE1"));
    return debuts;
}

// Bundles a test application folder, the dialog, and a capture of every text the dialog sends to
// its output. dossier is declared before gmi, so C++ member order constructs it first and destroys
// it last.
struct Fenetre
{
    Fenetre()
    {
        // Each generated text is appended to sorties, so tests count generations by its size.
        gmi.setSortie([this](const QString& texte) { sorties << texte; });
    }
    TestAppFolder dossier;
    TFormGMI gmi;
    QStringList sorties;
};

// Checks the static layout: title, modality, centring on the primary screen's available area, the
// three-character limit of EditConditions3, the button and group captions, and the two product
// labels.
TEST(TFormGMI, FenetreCentreeModaleAvecSesCases)
{
    Fenetre f;
    TFormGMI& gmi = f.gmi;
    EXPECT_EQ(gmi.windowTitle(), QStringLiteral("GMI : Générateur de Motifs d'Insatisfaction"));
    EXPECT_TRUE(gmi.isModal());
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // manhattanLength adds the absolute x and y offsets, so a centre 1 px off in each direction
    // (total 2) still passes.
    EXPECT_LE((gmi.geometry().center() - ecran.center()).manhattanLength(), 2);
    EXPECT_EQ(controle<QLineEdit>(&gmi, "EditConditions3")->maxLength(), 3);
    EXPECT_EQ(controle<QPushButton>(&gmi, "BoutonGenerer")->text(), QStringLiteral("Générer"));
    EXPECT_EQ(controle<QPushButton>(&gmi, "BoutonAnnuler")->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(controle<QGroupBox>(&gmi, "GroupBox1")->title(), QStringLiteral("Longueur des conditions :"));
    auto* civilite = controle<QGroupBox>(&gmi, "GroupBox2");
    EXPECT_EQ(civilite->title(), QStringLiteral("Civilité"));
    EXPECT_EQ(controle<QRadioButton>(civilite, "RadioButtonH")->text(), QStringLiteral("H"));
    EXPECT_EQ(controle<QRadioButton>(civilite, "RadioButtonF")->text(), QStringLiteral("F"));
    QStringList etiquettes;
    for (const QLabel* etiquette : gmi.findChildren<QLabel*>())
        etiquettes << etiquette->text();
    EXPECT_TRUE(etiquettes.contains(QStringLiteral("Nom du produit:")));
    EXPECT_TRUE(etiquettes.contains(QStringLiteral("Type de produit:")));

    // Once the dialog is shown, the civility group stays hidden and the generate button holds
    // focus.
    gmi.show();
    EXPECT_TRUE(civilite->isHidden());
    EXPECT_EQ(gmi.focusWidget(), controle<QPushButton>(&gmi, "BoutonGenerer"));
}

// One case: the civility string passed to RecupereParametresSOR and the name of the radio button
// expected to be checked.
struct CasFiche
{
    const char* civilite;
    const char* radio;
};

TEST(TFormGMI, RemplieDepuisLaFiche)
{
    Fenetre f;
    // The cases show the mapping is case-sensitive: "MME" and "MLLE" check F, while "M" and the
    // mixed-case "Mme" fall back to H.
    for (const CasFiche& cas : {CasFiche{"MME", "RadioButtonF"}, CasFiche{"MLLE", "RadioButtonF"},
                                CasFiche{"M", "RadioButtonH"}, CasFiche{"Mme", "RadioButtonH"}}) {
        SCOPED_TRACE(cas.civilite);
        f.gmi.RecupereParametresSOR(QStringLiteral("Lessive Azur liquide 2L"),
                                    QStringLiteral("Rayon lessives"), QString::fromUtf8(cas.civilite));
        EXPECT_TRUE(controle<QRadioButton>(&f.gmi, cas.radio)->isChecked());
    }
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "Editnomproduit")->text(),
              QStringLiteral("Lessive Azur liquide 2L"));
    // The type field gets "lessive", derived from "Rayon lessives", rather than the raw shelf
    // text.
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "Edittypeproduit")->text(), QStringLiteral("lessive"));

    // "entre 5 et 10 lignes" gives " 10" (with a leading space), "lignes" and "maximum", and
    // leaves EditConditions6 empty.
    f.gmi.LongueurConditions(QStringLiteral("entre 5 et 10 lignes"));
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions3")->text(), QStringLiteral(" 10"));
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions4")->text(), QStringLiteral("lignes"));
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions5")->text(), QStringLiteral("maximum"));
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions6")->text(), QString());
    // Les quatre cases sont vidées avant d'être remplies.
    f.gmi.LongueurConditions(QStringLiteral("pas de longueur imposée"));
    // A text with no number fills only EditConditions6, with "quelques lignes".
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions3")->text(), QString());
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions4")->text(), QString());
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions5")->text(), QString());
    EXPECT_EQ(controle<QLineEdit>(&f.gmi, "EditConditions6")->text(), QStringLiteral("quelques lignes"));
}

// Exercises the full interactive path: fill the dialog, retype the type field from the keyboard,
// then click Générer. Exactly one output is expected, with the dialog hidden and Accepted, and the
// typed type used instead of the derived one.
TEST(TFormGMI, GenererEcritLesCasesModifieesEtFerme)
{
    Fenetre f;
    f.gmi.RecupereParametresSOR(QStringLiteral("Lessive Azur"), QStringLiteral("Rayon lessives"), QString());
    f.gmi.LongueurConditions(QStringLiteral("Expliquez en 10 lignes maximum"));
    f.gmi.show();
    auto* type = controle<QLineEdit>(&f.gmi, "Edittypeproduit");
    // selectAll comes first so the typed text replaces "lessive" instead of being appended to it.
    type->selectAll();
    QTest::keyClicks(type, QStringLiteral("lessive liquide"));
    QTest::mouseClick(controle<QPushButton>(&f.gmi, "BoutonGenerer"), Qt::LeftButton);

    ASSERT_EQ(f.sorties.size(), 1);
    const QString& texte = f.sorties[0];
    EXPECT_FALSE(f.gmi.isVisible());
    EXPECT_EQ(f.gmi.result(), QDialog::Accepted);
    EXPECT_TRUE(texte.contains(QStringLiteral(" Lessive Azur "))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral(" votre lessive liquide "))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral(" 10 lignes maximum "))) << texte.toStdString();
}

// afficheFenetreParams runs the dialog modally. The zero-delay timer fires inside that event loop
// and clicks the button, so the call returns. Annuler runs first, then Générer, on the same
// dialog.
TEST(TFormGMI, FenetreModaleGenereOuNon)
{
    Fenetre f;
    f.gmi.RecupereParametresSOR(QStringLiteral("Lessive Azur"), QStringLiteral("lessives"), QString());
    f.gmi.LongueurConditions(QString());
    for (const char* bouton : {"BoutonAnnuler", "BoutonGenerer"}) {
        SCOPED_TRACE(bouton);
        // Capturing bouton by reference works because the timer fires before afficheFenetreParams
        // returns, within the same loop iteration.
        QTimer::singleShot(0, &f.gmi, [&] { controle<QPushButton>(&f.gmi, bouton)->click(); });
        const bool genere = f.gmi.afficheFenetreParams();
        EXPECT_EQ(genere, qstrcmp(bouton, "BoutonGenerer") == 0);
        // sorties accumulates across iterations; since Annuler adds nothing, the size after
        // Générer is 1.
        EXPECT_EQ(f.sorties.size(), genere ? 1 : 0);
        EXPECT_FALSE(f.gmi.isVisible());
    }
    // value(0) gives an empty string when nothing was generated, so these checks fail instead of
    // crashing. With an empty conditions string, the text contains " quelques lignes ".
    EXPECT_TRUE(f.sorties.value(0).contains(QStringLiteral(" votre lessive ")));
    EXPECT_TRUE(f.sorties.value(0).contains(QStringLiteral(" quelques lignes ")));
}

// Runs ten direct generations without showing the dialog. Each must be a whole text starting with
// a LISTE1 start plus a space and naming the product exactly once, and the ten must not all be
// identical.
TEST(TFormGMI, ChaqueGenerationRemplaceLaPrecedente)
{
    Fenetre f;
    // Read before any generation, through a table of its own.
    const QStringList debuts = debutsDePhrase1(f.gmi);
    const QString nom = QStringLiteral("Biscuits Choco 200g");
    f.gmi.RecupereParametresSOR(nom, QStringLiteral("Rayon biscuits"), QString());
    f.gmi.LongueurConditions(QStringLiteral("au minimum 150 mots"));
    // Sans fenêtre montrée, comme la génération directe du bouton de l'onglet.
    for (int i = 0; i < 10; ++i)
        f.gmi.BoutonGenererClick();

    ASSERT_EQ(f.sorties.size(), 10);
    for (const QString& texte : f.sorties) {
        SCOPED_TRACE(texte.toStdString());
        // Texte entier à chaque fois : il commence par le début d'une phrase 1, nom une seule fois.
        EXPECT_TRUE(std::any_of(debuts.begin(), debuts.end(),
                                [&](const QString& debut) { return texte.startsWith(debut + u' '); }));
        EXPECT_EQ(texte.count(nom), 1);
        // "Rayon biscuits" gives the type "biscuit", used after "votre".
        EXPECT_EQ(texte.count(QStringLiteral(" votre biscuit ")), 1);
    }
    // Requires only more than one distinct text among the ten, not ten different ones.
    EXPECT_GT(QSet<QString>(f.sorties.begin(), f.sorties.end()).size(), 1);
}

// The expected help text, one entry per line after splitting on '\n'. It includes the double space
// after "GMI", the trailing spaces and two final empty lines, so any spacing change fails the
// comparison.
const QStringList kAideAttendue = {
    QStringLiteral("Aide sur le GMI (Générateur de Motifs d'Insatisfaction)"),
    QString(),
    QStringLiteral(
        "Le GMI  vous permet de rédiger plus rapidement vos motifs d'insatisfaction pour les SOR en "
        "générant "),
    QStringLiteral("des phrases différentes. "),
    QString(),
    QStringLiteral(
        "Pour générer des phrases différentes sans ouvrir la fenêtre GMI, maintenez la touche CTRL "
        "appuyée tout "),
    QStringLiteral("en cliquant sur le bouton 'lancer GMI'."),
    QString(),
    QStringLiteral(
        "Chacune des 4 phrases est composée de 3 parties parmi 10 possibilités, ce qui donne environ "
        "4000 "),
    QStringLiteral("phrases différentes."),
    QString(),
    QStringLiteral("Le GMI ne rédige pas les motifs d'insatisfaction, c'est à vous de les rajouter."),
    QString(),
    QStringLiteral(
        "Vous pouvez modifier, rajouter la ponctuation et même personnaliser les phrases types en les "
        "modifiant "),
    QStringLiteral("directement dans les tables. (voir dans utilitaires maintenance tables GMI)"),
    QString(),
    QStringLiteral(
        "Il est impératif de ne pas modifier la structure des tables, elles contiennent 3 colonnes et "
        "10 lignes, il "),
    QStringLiteral("ne faut pas en rajouter ou en enlever."),
    QString(),
    QStringLiteral("Il est également conseillé de s'assurer de la cohérence des morceaux de phrases modifiés "
                   "entre eux."),
    QString(),
    QStringLiteral("Le GMI a été conçu, tout comme ce logiciel, pour vous faire gagner du temps dans le "
                   "traitement des "),
    QStringLiteral(" ODR."),
    QString(),
    QString(),
};

// The help panel starts hidden and opens at (240, 128) when the image is clicked. It closes on a
// click on the [X] label, on the memo's viewport or on the panel itself, and the loop reopens it
// before each close. None of this produces any output.
TEST(TFormGMI, AideMontreePuisCachee)
{
    Fenetre f;
    f.gmi.show();
    auto* image = controle<QLabel>(&f.gmi, "Image11");
    auto* panneau = controle<QWidget>(&f.gmi, "Panel19");
    auto* memo = controle<QPlainTextEdit>(&f.gmi, "Memo2");
    EXPECT_EQ(image->toolTip(), QStringLiteral("Aide sur le GMI"));
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(controle<QLabel>(&f.gmi, "Label49")->text(), QStringLiteral("[X]"));
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')), kAideAttendue);
    EXPECT_FALSE(panneau->isVisible());

    const QList<std::pair<const char*, QWidget*>> fermetures = {
        {"Label49", controle<QLabel>(&f.gmi, "Label49")}, {"Memo2", memo->viewport()}, {"Panel19", panneau}};
    for (const auto& [nom, cible] : fermetures) {
        SCOPED_TRACE(nom);
        QTest::mouseClick(image, Qt::LeftButton);
        EXPECT_TRUE(panneau->isVisible());
        EXPECT_EQ(panneau->pos(), QPoint(240, 128));
        // Sur le panneau, un point qu'aucun de ses contrôles ne couvre.
        QTest::mouseClick(cible, Qt::LeftButton, {}, cible == panneau ? QPoint(200, 10) : QPoint());
        EXPECT_FALSE(panneau->isVisible());
    }
    EXPECT_TRUE(f.sorties.isEmpty());
}

} // namespace
