/*
 * Tests two letter-setting helpers of Courriers: the five check boxes kept as oui/non lines in
 * params/Cases.txt, and the file name proposed for a letter. The first read of a missing Cases.txt
 * returns all false but writes defaults, so only a second read sees them. Proposed names are
 * checked for truncation, removal of forbidden characters, and inputs that try to lead outside the
 * letters folder.
 */
#include "main/letters/ReglagesCourrier.h"

#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ReglagesCourrier, CasesLuesExactementEtValeursParDefautAuSecondDemarrage)
{
    TestAppFolder folder;
    const QString cases = folder.path(QStringLiteral("params/Cases.txt"));
    // Premier démarrage : fichier absent, tout décoché, les valeurs par défaut sont écrites.
    EXPECT_EQ(Courriers::lisCases(folder.path()),
              (Courriers::CasesCourrier{false, false, false, false, false}));
    // The defaults are written as oui, oui, non, non, non with CRLF endings, and the next read
    // turns them into true, true, false, false, false.
    EXPECT_EQ(contenu(cases), QByteArray("oui\r\noui\r\nnon\r\nnon\r\nnon\r\n"));
    EXPECT_EQ(Courriers::lisCases(folder.path()),
              (Courriers::CasesCourrier{true, true, false, false, false}));

    // 'Oui' differs from 'oui' by case, so the first box reads false; only four lines are given,
    // so the fifth is missing.
    ecrit(cases, "Oui\r\noui\r\nnon\r\noui\r\n"); // la comparaison est exacte ; ligne manquante = vide
    EXPECT_EQ(Courriers::lisCases(folder.path()),
              (Courriers::CasesCourrier{false, true, false, true, false}));

    // Saving writes all five lines, oui for true and non for false, each ending in CRLF.
    Courriers::enregistreCases(folder.path(), {false, false, true, true, true});
    EXPECT_EQ(contenu(cases), QByteArray("non\r\nnon\r\noui\r\noui\r\noui\r\n"));
}

TEST(ReglagesCourrier, NomProposeDUneLettre)
{
    // 30 caractères et plus : seuls les 25 premiers comptent, sans les caractères interdits.
    const QString nom = QStringLiteral("Lait/demi écrémé: 1L <x> ?ABCDEFG");
    // Trace: the first 25 characters are 'Lait/demi écrémé: 1L <x> '. Removing / : < > leaves
    // 'Laitdemi écrémé 1L x ', and ' DJ .rtf' is then appended, which gives the double space.
    EXPECT_EQ(Courriers::NomProposeCourrier(nom, QStringLiteral("DJ")),
              QStringLiteral("Laitdemi écrémé 1L x  DJ .rtf"));
    // Empty initials still leave both spaces: 'Café moulu' + ' ' + '' + ' .rtf'.
    EXPECT_EQ(Courriers::NomProposeCourrier(QStringLiteral("\"Café\" *moulu*"), QString()),
              QStringLiteral("Café moulu  .rtf"));
}

// Ni le nom du produit ni les initiales ne font sortir la lettre du dossier des courriers.
TEST(ReglagesCourrier, NomProposeResteDansLeDossierDesCourriers)
{
    struct Cas
    {
        QString produit;
        QString initiales;
        QString attendu;
    };
    // The expected names show separators, colons, quotes, control and wildcard characters removed,
    // and a run of dots reduced to one, so '../../x' becomes '.x' and '..' becomes '.'.
    const QList<Cas> cas = {
        {QStringLiteral("Café"), QStringLiteral("/x"), QStringLiteral("Café x .rtf")},
        {QStringLiteral("Café"), QStringLiteral("../../x"), QStringLiteral("Café .x .rtf")},
        {QStringLiteral("Café"), QStringLiteral("..\\..\\x"), QStringLiteral("Café .x .rtf")},
        {QStringLiteral("Café"), QStringLiteral("C:\"DJ\""), QStringLiteral("Café CDJ .rtf")},
        {QStringLiteral("Café"), QStringLiteral("D\tJ\n\r"), QStringLiteral("Café DJ .rtf")},
        {QStringLiteral("Café"), QStringLiteral("D") + QChar(0) + u'J' + QChar(0x7F) + QChar(0x85),
         QStringLiteral("Café DJ .rtf")},
        {QStringLiteral("Café"), QStringLiteral("*?<>|"), QStringLiteral("Café  .rtf")},
        {QStringLiteral("../../../etc/x"), QStringLiteral("DJ"), QStringLiteral(".etcx DJ .rtf")},
        {QStringLiteral("Lait\\demi") + QChar(1), QStringLiteral("DJ"), QStringLiteral("Laitdemi DJ .rtf")},
        {QStringLiteral(".."), QStringLiteral(".."), QStringLiteral(". . .rtf")},
    };
    const QDir courriers(QDir::temp().filePath(QStringLiteral("courriers")));
    for (const Cas& c : cas) {
        const QString nom = Courriers::NomProposeCourrier(c.produit, c.initiales);
        EXPECT_EQ(nom.toStdString(), c.attendu.toStdString()) << c.initiales.toStdString();
        // cleanPath resolves any '..' left in the name. Staying in the same folder with an
        // unchanged file name shows the name holds no separator or parent step.
        const QFileInfo chemin(QDir::cleanPath(courriers.filePath(nom)));
        EXPECT_EQ(chemin.absolutePath().toStdString(), courriers.absolutePath().toStdString());
        EXPECT_EQ(chemin.fileName().toStdString(), nom.toStdString());
    }
}

} // namespace
