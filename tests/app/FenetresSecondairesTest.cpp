/*
 * Checks that FenetresSecondaires, built on a parent widget inside a prepared TestAppFolder,
 * creates its twenty secondary windows in a fixed order with exact titles. Each window must be a
 * hidden top-level window parented to that widget. It also checks that TFormGMI opens its four
 * word-list tables as dBase tables of ten records, each with fields LISTE1 to LISTE3. Deleting one
 * of those files must make FenetresSecondaires construction throw an EngineError that names the
 * file.
 */
#include "main/app/FenetresSecondaires.h"

#include "main/letters/TFormGMI.h"
#include "support/TestAppFolder.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One expected window, by object name and title; both are compared as std::string, so a trailing
// space (as in TFormFicheBas2) or an empty title counts.
struct FenetreAttendue
{
    const char* nom;
    const char* titre;
};

// Ordre de création et titres exacts, blancs compris.
const FenetreAttendue fenetresAttendues[] = {
    {"TForm2", "Alerte produit"},
    {"TFormPrintListe", "Impression mini fiches"},
    {"TForm5", "Editeur de texte"},
    {"TFormPrintEnveloppe", "Impression de l'enveloppe"},
    {"TFormRembours", "Gestion des remboursements"},
    {"TFormFicheHaut", "Impression fiche en haut"},
    {"TFormfichebas", "Impression fiche en bas"},
    {"TFicheProduit", "Fiche produit"},
    {"TFormGMI", "GMI : Générateur de Motifs d'Insatisfaction"},
    {"TForm20", "Numériser les courriers"},
    {"TFormImprimeVisuels", ""},
    {"TFormFicheHaut2", "Impression fiche en haut"},
    {"TFormFicheBas2", "Impression fiche en bas "},
    {"TForm3", "Formulaire de saisie RIP simple"},
    {"TForm14", "Formulaire saisie RIP international"},
    {"TForm15", "Formulaire modification de compte"},
    {"TForm16", ""},
    {"TForm17", "Editeur d'enveloppe"},
    {"TForm18", ""},
    {"TForm19", "Edition des liens"},
};

} // namespace

TEST(FenetresSecondaires, CreeesDansLOrdreAvecLeursTitres)
{
    // The folder must exist before construction, because building the windows opens tables from
    // it.
    TestAppFolder dossier;
    QWidget principale;
    const FenetresSecondaires fenetres(&principale);

    const QList<QWidget*> toutes = fenetres.toutes();
    // Checked first and fatal, so indexing fenetresAttendues[i] below stays in range.
    ASSERT_EQ(toutes.size(), std::size(fenetresAttendues));
    for (qsizetype i = 0; i < toutes.size(); ++i) {
        const FenetreAttendue& attendue = fenetresAttendues[i];
        // Names the window in any failure reported inside this iteration.
        SCOPED_TRACE(attendue.nom);
        ASSERT_NE(toutes[i], nullptr);
        EXPECT_EQ(toutes[i]->objectName().toStdString(), attendue.nom);
        EXPECT_EQ(toutes[i]->windowTitle().toStdString(), attendue.titre);
        EXPECT_EQ(toutes[i]->parent(), &principale);
        // Parented to the main widget yet a separate window, and not shown until asked.
        EXPECT_TRUE(toutes[i]->isWindow());
        EXPECT_FALSE(toutes[i]->isVisible());
    }
}

TEST(FenetresSecondaires, ListesDuGmiOuvertesAvecDixLignes)
{
    TestAppFolder dossier;
    TFormGMI gmi;
    for (Table* table : {&gmi.TableSOR1, &gmi.TableSOR2, &gmi.Tablesor3, &gmi.TableSOR4}) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_TRUE(table->isOpen());
        EXPECT_EQ(table->tableType(), TableType::DBase);
        EXPECT_EQ(table->recordCount(), 10);
        EXPECT_TRUE(table->hasField(QStringLiteral("LISTE1")));
        EXPECT_TRUE(table->hasField(QStringLiteral("LISTE2")));
        EXPECT_TRUE(table->hasField(QStringLiteral("LISTE3")));
    }
    // The third table keeps its lowercase spelling, and the name is checked exactly.
    EXPECT_EQ(gmi.Tablesor3.objectName(), QStringLiteral("Tablesor3"));
}

TEST(FenetresSecondaires, ListeDuGmiAbsenteArreteLaCreation)
{
    TestAppFolder dossier;
    // Fatal if the file was not there, so the test cannot pass without a missing table.
    ASSERT_TRUE(QFile::remove(dossier.path(QStringLiteral("sor/sor2.dbf"))));
    QWidget principale;
    try {
        const FenetresSecondaires fenetres(&principale);
        // Reached only when construction did not throw.
        FAIL() << "aucune erreur levée";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("sor/sor2.dbf"))) << e.what();
        // The message both names the relative path and opens with the fixed French prefix.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Table introuvable"))) << e.what();
    }
}
