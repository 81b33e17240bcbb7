/*
 * Exercises the export of refund requests from TableRembours3 to a spreadsheet workbook and to an
 * RTF document. Each test gets fresh tables in its own folder, adds requests with ajoute and runs
 * ExporteVersClasseur or ExporteVersTexte. It then reads the written file back with LitXls or
 * LitRtf and compares it with lines built by attendue or with the paragraphs of the editor
 * document. A true last flag archives, removing the exported requests from the table, while false
 * only copies. The failure tests check that a missing template, a damaged workbook or an
 * unwritable path throw while the file and the table stay as they were, and two tests read the
 * results through LibreOffice.
 */
#include "main/refunds/ExportRembours.h"

#include "main/letters/Rtf.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/LibreOffice.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Remboursements;
using Classeurs::Ligne;

namespace {

// Fixed day that every date derives from: request i is sent i days before it and, when received,
// is refunded on it.
const QDate kJour(2024, 6, 20);

class ExportRemboursTest : public ::testing::Test
{
protected:
    void SetUp() override { tables = ouvreTables(folder); }

    Table& rembours() { return tables->TableRembours3; }
    QString chemin(const QString& nom) const { return folder.path(nom); }

    // Demande i : reçue quand `recue`, montants au centime, accents et euro dans le nom.
    void ajoute(int i, bool recue, const QString& nom = {})
    {
        const QString produit = nom.isEmpty() ? QStringLiteral("Café « moulu » n°%1 €").arg(i) : nom;
        // Request 3 gets the name R0003, a planned amount of 13.25 and, if received, a real amount
        // of 8.99; an unreceived request leaves both refund fields null.
        ajouteEnregistrement(rembours(),
                             {{Champs::NomRembours, QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'))},
                              {Champs::NomProduit, produit},
                              {Champs::Nom, QStringLiteral("L'Hermite")},
                              {Champs::TyOffre, QStringLiteral("ODR")},
                              {Champs::DateEnvoi, kJour.addDays(-i)},
                              {Champs::MontantPrevu, 10 + i + 0.25},
                              {Champs::DateRembours, recue ? QVariant(kJour) : QVariant()},
                              {Champs::MontantReel, recue ? QVariant(5 + i + 0.99) : QVariant()}});
    }

    // La ligne A à G qu'une demande i doit donner.
    static Ligne attendue(int i, bool recue)
    {
        // Columns A to E hold type, product, sent date, account and planned amount; a received
        // request adds refund date and real amount in F and G. An unreceived line has only five
        // cells, so comparing whole lines also checks that no empty trailing cells are written.
        Ligne l{QStringLiteral("ODR"), QStringLiteral("Café « moulu » n°%1 €").arg(i), kJour.addDays(-i),
                QStringLiteral("L'Hermite"), 10 + i + 0.25};
        if (recue)
            l << kJour << 5 + i + 0.99;
        return l;
    }

    // Starts the named workbook as a copy of the template, whose three rows come before the data;
    // QFile::copy fails if the target already exists.
    void modele(const QString& nom) { ASSERT_TRUE(QFile::copy(chemin(kModeleArchives), chemin(nom))); }
    QList<Ligne> lignesDe(const QString& nom)
    {
        return Classeurs::LitXls(chemin(nom)).feuilles.first().lignes;
    }

    TestAppFolder folder;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
};

TEST_F(ExportRemboursTest, ToutArchiverEcritLaDerniereDeLaVueEnTeteEtVideLaTable)
{
    for (int i = 0; i < 5; ++i)
        ajoute(i, i % 2 == 0);
    modele(kClasseurArchives);
    EXPECT_EQ(ExporteVersClasseur(rembours(), chemin(kClasseurArchives), Choix::Toutes, true), 5);
    EXPECT_EQ(rembours().recordCount(), 0);
    const QList<Ligne> lignes = lignesDe(kClasseurArchives);
    // Three template rows plus five requests.
    ASSERT_EQ(lignes.size(), 8);
    EXPECT_EQ(lignes.at(2).value(0), QStringLiteral("Type")); // les trois lignes du modèle restent
    // Requests come out reversed: row 3 holds request 4 and row 7 holds request 0, whether or not
    // each was received.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lignes.at(3 + i), attendue(4 - i, (4 - i) % 2 == 0)) << "ligne " << 4 + i;
}

TEST_F(ExportRemboursTest, ArchiverNePrendQueLesRecuesEtCopierNeSupprimeRien)
{
    for (int i = 0; i < 6; ++i)
        ajoute(i, i == 1 || i == 2 || i == 4);
    modele(kClasseurArchives);
    modele(kClasseurCopie);
    EXPECT_EQ(ExporteVersClasseur(rembours(), chemin(kClasseurCopie), Choix::Toutes, false), 6);
    EXPECT_EQ(rembours().recordCount(), 6);
    // Copying all six leaves the table whole and gives 3 + 6 rows.
    EXPECT_EQ(lignesDe(kClasseurCopie).size(), 9);

    EXPECT_EQ(ExporteVersClasseur(rembours(), chemin(kClasseurArchives), Choix::Recues, true), 3);
    EXPECT_EQ(rembours().recordCount(), 3);
    const QList<Ligne> lignes = lignesDe(kClasseurArchives);
    // Archiving only the received requests (1, 2 and 4) leaves the three unreceived ones in the
    // table, which the loop below checks through their null real amount.
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes.at(3), attendue(4, true));
    EXPECT_EQ(lignes.at(4), attendue(2, true));
    EXPECT_EQ(lignes.at(5), attendue(1, true));
    for (int ligne = 0; ligne < rembours().recordCount(); ++ligne)
        EXPECT_TRUE(rembours().valueAt(ligne, rembours().fieldIndex(Champs::MontantReel)).isNull());
}

// Les cellules insérées ne poussent que les colonnes A à G ; ce que l'utilisateur a mis plus à
// droite reste à sa place.
TEST_F(ExportRemboursTest, InsertionNeDescendQueLesColonnesAaG)
{
    // A title row, two empty rows, then a data row with SOR in A and a user note in H.
    Classeurs::Feuille f{QStringLiteral("F"),
                         {{QStringLiteral("t")},
                          {},
                          {},
                          Ligne{QStringLiteral("SOR"), {}, {}, {}, {}, {}, {}, QStringLiteral("note")}}};
    InsereEnTete(f, {Ligne{QStringLiteral("ODR")}});
    ASSERT_EQ(f.lignes.size(), 5);
    // The inserted line takes row 3, but the note in H stays on that row; SOR moves down alone,
    // with its trailing empty cells dropped.
    EXPECT_EQ(f.lignes.at(3), (Ligne{QStringLiteral("ODR"), {}, {}, {}, {}, {}, {}, QStringLiteral("note")}));
    EXPECT_EQ(f.lignes.at(4), Ligne{QStringLiteral("SOR")});
}

TEST_F(ExportRemboursTest, ClasseurAbsentPartDuModeleQuiManqueRienNEstEcrit)
{
    for (int i = 0; i < 3; ++i)
        ajoute(i, true);
    // There is no workbook yet, so it is made from the template and its three header rows come
    // before the three requests.
    EXPECT_EQ(ExporteVersClasseur(rembours(), chemin(kClasseurCopie), Choix::Toutes, false), 3);
    const QList<Ligne> lignes = lignesDe(kClasseurCopie);
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes.at(2).value(0), QStringLiteral("Type"));
    EXPECT_EQ(lignes.at(3), attendue(2, true));

    ASSERT_TRUE(QFile::remove(chemin(kModeleArchives)));
    EXPECT_THROW(ExporteVersClasseur(rembours(), chemin(kClasseurArchives), Choix::Toutes, true),
                 Classeurs::ErreurClasseur);
    // Without the template, the archive is not created and the requests are not removed.
    EXPECT_FALSE(QFile::exists(chemin(kClasseurArchives)));
    EXPECT_EQ(rembours().recordCount(), 3);
}

TEST_F(ExportRemboursTest, ClasseurAbimeNEstNiEcritNiVide)
{
    for (int i = 0; i < 3; ++i)
        ajoute(i, true);
    QByteArray abime = contenu(chemin(kModeleArchives));
    // Half the template's bytes make a workbook that fails to parse; the throw must leave its
    // bytes and the table untouched.
    abime.truncate(abime.size() / 2);
    ecrit(chemin(kClasseurArchives), abime);
    EXPECT_THROW(ExporteVersClasseur(rembours(), chemin(kClasseurArchives), Choix::Toutes, true),
                 Classeurs::ErreurClasseur);
    EXPECT_EQ(contenu(chemin(kClasseurArchives)), abime);
    EXPECT_EQ(rembours().recordCount(), 3);
}

// Un classeur enregistré par LibreOffice (le modèle et des lignes de l'utilisateur) est relu et
// prolongé sans perdre une valeur ; LibreOffice relit le résultat avec les mêmes valeurs.
TEST_F(ExportRemboursTest, ClasseurEnregistreParLibreOfficeEstProlonge)
{
    Classeurs::Classeur depart = ModeleClasseur();
    for (int i = 10; i < 14; ++i)
        depart.feuilles.first().lignes << attendue(i, i % 2 == 0);
    const QString nosOctets = folder.path(QStringLiteral("lo/depart.xls"));
    QDir().mkpath(folder.path(QStringLiteral("lo")));
    // The workbook saved by our own writer is converted by LibreOffice, so the export then reads a
    // file that another program wrote.
    Classeurs::EnregistreXls(depart, nosOctets);
    const QString parLibreOffice = convertitAvecLibreOffice(nosOctets, QStringLiteral("xls:MS Excel 97"),
                                                            QStringLiteral("xls"), folder.path());
    ASSERT_FALSE(parLibreOffice.isEmpty());
    ASSERT_TRUE(QFile::rename(parLibreOffice, chemin(kClasseurArchives)));

    for (int i = 0; i < 2; ++i)
        ajoute(i, true);
    EXPECT_EQ(ExporteVersClasseur(rembours(), chemin(kClasseurArchives), Choix::Toutes, true), 2);
    const QList<Ligne> lignes = lignesDe(kClasseurArchives);
    QList<Ligne> attendues = depart.feuilles.first().lignes.mid(0, 3);
    // New requests go between the three template rows and the four user rows, with request 1 above
    // request 0.
    attendues << attendue(1, true) << attendue(0, true) << depart.feuilles.first().lignes.mid(3);
    ASSERT_EQ(lignes.size(), attendues.size());
    for (qsizetype l = 0; l < lignes.size(); ++l) {
        ASSERT_EQ(lignes.at(l).size(), attendues.at(l).size()) << "ligne " << l;
        for (qsizetype c = 0; c < lignes.at(l).size(); ++c) {
            const QVariant& a = attendues.at(l).at(c);
            // After the round trip through LibreOffice, doubles are compared within
            // EXPECT_DOUBLE_EQ's tolerance of four ulps; every other cell must be exactly equal.
            if (a.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(lignes.at(l).at(c).toDouble(), a.toDouble()) << l << "," << c;
            else
                EXPECT_EQ(lignes.at(l).at(c), a) << l << "," << c;
        }
    }
    // A second conversion to CSV shows that LibreOffice reads the extended workbook: row 3 is
    // request 1, with its date as day/month/year text and its amount as 11.25 with a dot, and row
    // 5 is the first user row.
    const QList<QStringList> csv = lisCsv(convertitAvecLibreOffice(
        chemin(kClasseurArchives), filtreCsv(), QStringLiteral("csv"), folder.path(QStringLiteral("lo"))));
    ASSERT_EQ(csv.size(), attendues.size());
    EXPECT_EQ(csv.at(3).mid(0, 5), (QStringList{QStringLiteral("ODR"), QStringLiteral("Café « moulu » n°1 €"),
                                                QStringLiteral("19/06/2024"), QStringLiteral("L'Hermite"),
                                                QStringLiteral("11.25")}));
    EXPECT_EQ(csv.at(5).at(1), QStringLiteral("Café « moulu » n°10 €"));
}

// ------------------------------------------------------------------ texte

QStringList paragraphes(const QTextDocument& document)
{
    // One string per block, empty paragraphs included, so blank lines count in the comparisons.
    QStringList p;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        p << b.text();
    return p;
}

QStringList paragraphesDuFichier(const QString& chemin)
{
    QTextDocument document;
    // Reads the RTF bytes written on disk into a fresh document, so the file can be compared with
    // what the editor holds.
    Courriers::LitRtf(contenu(chemin), document);
    return paragraphes(document);
}

TEST_F(ExportRemboursTest, LignesDeTexteCoupeesOuCompleteesAvantLeurBourrage)
{
    const QString quarante(40, QLatin1Char('N'));
    const QString trente(30, QLatin1Char('T'));
    ajoute(1, true, quarante);
    ajoute(2, false, trente);
    struct Cas
    {
        FormatLigne format;
        QString premier;
        QString second;
    };
    // Each format cuts a long name (40 characters down to 32 or 33) or pads a short one (30 plus 5
    // or 7 spaces), then appends its fixed padding of 11 or 16 spaces.
    const Cas cas[] = {
        {kLigneCopie, quarante.left(32) + QString(11, QLatin1Char(' ')),
         trente + QString(5, QLatin1Char(' ')) + QString(11, QLatin1Char(' '))},
        {kLigneArchive, quarante.left(33) + QString(16, QLatin1Char(' ')),
         trente + QString(7, QLatin1Char(' ')) + QString(16, QLatin1Char(' '))},
    };
    for (const Cas& c : cas) {
        QTextDocument document;
        // Removes the file so each format starts without the document that the previous iteration
        // wrote.
        QFile::remove(chemin(kDocumentCopie));
        // The totals are passed as text in ExportTexte and printed as given, here 11.25 + 12.25
        // for the planned total and the single real 6.99.
        ExporteVersTexte(rembours(), document,
                         {chemin(kDocumentCopie), Choix::Toutes, c.format, false, kJour,
                          QStringLiteral("23,50"), QStringLiteral("6,99")});
        const QStringList p = paragraphes(document);
        // Nine paragraphs for two requests, with the header, the title, each row and the totals at
        // even indexes.
        ASSERT_EQ(p.size(), 9) << p.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(p.at(0),
                  QStringLiteral(
                      "Nom produit\t\t\t\t\tDate d'envoi\tCompte\t\t      Mt prévu\tDate rembours\tMt réel"));
        EXPECT_EQ(p.at(2), QStringLiteral("Remboursements du  20/06/2024"));
        EXPECT_EQ(p.at(4), c.premier + QStringLiteral("\t19/06/2024\tL'Hermite\t11,25\t20/06/2024\t   6,99"));
        // An unreceived request keeps the tab of the empty date and three spaces where the real
        // amount would be right-aligned.
        EXPECT_EQ(p.at(6), c.second + QStringLiteral("\t18/06/2024\tL'Hermite\t12,25\t\t   "));
        EXPECT_EQ(p.at(8), QString(144, QLatin1Char(' ')) + QStringLiteral("Total prévu : 23,50") +
                               QString(18, QLatin1Char(' ')) + QStringLiteral("Total réel : 6,99"));
    }
}

// Les demandes archivées sont dans le fichier avant de quitter la table : fermer l'éditeur sans
// enregistrer ne les perd pas. Un second archivage ajoute son bloc au même document.
TEST_F(ExportRemboursTest, ArchiveTexteEcritLeDocumentAvantDeSupprimer)
{
    for (int i = 0; i < 20; ++i)
        ajoute(i, i < 5);
    // In the first archive, 5 of the 20 requests are received, so 15 stay in the table.
    const ExportTexte archive{chemin(kDocumentArchives), Choix::Recues,      kLigneArchive, true, kJour,
                              QStringLiteral("1"),       QStringLiteral("2")};
    QTextDocument editeur;
    EXPECT_EQ(ExporteVersTexte(rembours(), editeur, archive), 5);
    EXPECT_EQ(rembours().recordCount(), 15);
    EXPECT_EQ(paragraphesDuFichier(archive.chemin), paragraphes(editeur));

    QTextDocument second;
    EXPECT_EQ(ExporteVersTexte(rembours(), second,
                               {archive.chemin, Choix::Toutes, kLigneArchive, true, kJour,
                                QStringLiteral("3"), QStringLiteral("4")}),
              15);
    EXPECT_EQ(rembours().recordCount(), 0);
    const QStringList p = paragraphesDuFichier(archive.chemin);
    // The second block starts with the title at 17 after two empty paragraphs; its 2 + 30 + 1
    // paragraphs are the 35 of a fresh 15-row block without the header line and the paragraph
    // after it.
    ASSERT_EQ(p.size(), 15 + 2 + 2 + 30 + 1);
    EXPECT_EQ(p.mid(0, 15), paragraphes(editeur));
    EXPECT_EQ(p.mid(15, 2), QStringList(2));
    EXPECT_EQ(p.at(17), QStringLiteral("Remboursements du  20/06/2024"));
    // The last line carries the totals passed to the second export.
    EXPECT_TRUE(p.constLast().endsWith(QString(5, QLatin1Char(' ')) + QStringLiteral("Total réel : 4")));
}

TEST_F(ExportRemboursTest, DocumentQuiNeSEcritPasGardeLesDemandes)
{
    ajoute(1, true);
    QTextDocument document;
    // The parent folder does not exist, so the document cannot be written and the request must
    // stay in the table.
    EXPECT_THROW(ExporteVersTexte(rembours(), document,
                                  {folder.path(QStringLiteral("absent/ArchivesRembours.rtf")),
                                   Choix::Toutes,
                                   kLigneArchive,
                                   true,
                                   kJour,
                                   {},
                                   {}}),
                 ErreurMessage);
    EXPECT_EQ(rembours().recordCount(), 1);
}

TEST_F(ExportRemboursTest, LibreOfficeLitLeMemeTexte)
{
    for (int i = 0; i < 3; ++i)
        ajoute(i, i == 0);
    QTextDocument document;
    ExporteVersTexte(rembours(), document,
                     {chemin(kDocumentCopie), Choix::Toutes, kLigneCopie, false, kJour,
                      QStringLiteral("34,75"), QStringLiteral("5,99")});
    const QString txt =
        convertitAvecLibreOffice(chemin(kDocumentCopie), QStringLiteral("txt:Text (encoded):UTF8"),
                                 QStringLiteral("txt"), folder.path(QStringLiteral("lo")));
    QString lu = QString::fromUtf8(contenu(txt));
    // Drops a leading byte-order mark, if there is one.
    if (lu.startsWith(QChar(0xFEFF)))
        lu.remove(0, 1);
    // L'import RTF de LibreOffice rend chaque blanc d'une suite de blancs par une espace sixième
    // de cadratin suivie d'un blanc : c'est sa façon de garder la suite telle quelle.
    lu.replace(QString(QChar(0x2006)) + QLatin1Char(' '), QStringLiteral(" "));
    // Lines may end in CR LF or LF; trailing empty lines left by the final newline are removed
    // before comparing.
    QStringList lignes = lu.split(QRegularExpression(QStringLiteral("\r?\n")));
    while (!lignes.isEmpty() && lignes.constLast().isEmpty())
        lignes.removeLast();
    EXPECT_EQ(lignes, paragraphes(document));
}

} // namespace
