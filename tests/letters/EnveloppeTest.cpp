// Enveloppe : "Envel.txt", contrôles des dimensions, dimensions tirées de la taille, composition.
#include "main/letters/Enveloppe.h"

#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using Courriers::ReglagesEnveloppe;

TEST(Enveloppe, DimensionsTireesDeLaTaille)
{
    // Each row gives an envelope width and height in millimetres, then every value
    // geometrieEnveloppe must derive from them; the rows' own notes give the arithmetic behind the
    // rounding cases.
    struct Cas
    {
        int largeur, hauteur;
        int a, b;
        QSize fenetre, zoneTexte;
        int hautPaysage, lignesVides, largeurTexte;
    };
    // The last row has equal sides at the upper limit, which brings hautPaysage down to 0 while
    // lignesVides reaches 35.
    const Cas cas[] = {
        // Valeurs par défaut.
        {210, 110, 689, 344, {769, 498}, {719, 374}, 370, 10, 735},
        // 30 / 4 tronqué : 5 lignes ; 3,5 × 95 = 332,5 arrondi au pair.
        {95, 90, 293, 275, {373, 429}, {323, 305}, 444, 5, 332},
        // Hauteur 60 : n = −2, aucune ligne ; hauteur 70 : n = 0.
        {90, 60, 275, 172, {355, 326}, {305, 202}, 555, 0, 315},
        {90, 70, 275, 206, {355, 360}, {305, 236}, 518, 0, 315},
        {90, 74, 275, 220, {355, 374}, {305, 250}, 503, 1, 315},
        // (39 − 10) × 10 / 2,9 vaut 100 tout juste ; 632,7 arrondi à 633, 136,5 au pair.
        {39, 39, 100, 100, {180, 254}, {130, 130}, 633, 0, 136},
        // 388,5 et 367,5 : moitiés arrondies au pair.
        {105, 105, 327, 327, {407, 481}, {357, 357}, 388, 9, 368},
        {210, 210, 689, 689, {769, 843}, {719, 719}, 0, 35, 735},
    };
    for (const Cas& c : cas) {
        // The trace names the size under test, so a failing row can be told apart from the others
        // in the loop.
        SCOPED_TRACE(testing::Message() << c.largeur << " x " << c.hauteur);
        const Courriers::GeometrieEnveloppe g = Courriers::geometrieEnveloppe(c.largeur, c.hauteur);
        EXPECT_EQ(g.a, c.a);
        EXPECT_EQ(g.b, c.b);
        EXPECT_EQ(g.fenetre, c.fenetre);
        EXPECT_EQ(g.zoneTexte, c.zoneTexte);
        EXPECT_EQ(g.hautPaysage, c.hautPaysage);
        EXPECT_EQ(g.lignesVides, c.lignesVides);
        EXPECT_EQ(g.largeurTexte, c.largeurTexte);
    }
    // Checks the conversion separately from the table: 378 must map to 100 within 0.05.
    EXPECT_NEAR(Courriers::millimetresEtat(378), 100.0, 0.05);
}

TEST(Enveloppe, FichierDesReglages)
{
    TestAppFolder folder;
    const QString envel = folder.path(QStringLiteral("params/Envel.txt"));
    // No settings file exists yet in a fresh folder, so reading yields an empty optional rather
    // than defaults.
    EXPECT_FALSE(Courriers::lisReglagesEnveloppe(folder.path()));

    Courriers::enregistreReglagesEnveloppe(folder.path(), {QStringLiteral("hori"), 150, 95});
    // Saving writes the three fields one per line, each ending with CRLF, under params.
    EXPECT_EQ(contenu(envel), QByteArray("hori\r\n150\r\n95\r\n"));
    EXPECT_EQ(Courriers::lisReglagesEnveloppe(folder.path()),
              (ReglagesEnveloppe{QStringLiteral("hori"), 150, 95}));

    struct Cas
    {
        QByteArray octets;
        std::optional<ReglagesEnveloppe> attendu;
    };
    // Reading accepts LF-only endings and a missing final newline, but refuses a non-numeric field
    // ("2l0"), a missing third line and an empty file, each giving no settings at all.
    const Cas cas[] = {
        {"verti\n120\n100", ReglagesEnveloppe{QStringLiteral("verti"), 120, 100}},
        {"verti\r\n2l0\r\n110\r\n", std::nullopt},
        {"hori\r\n210\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.octets.toStdString());
        // Each case overwrites the same file, so one case's content never leaks into the next.
        ecrit(envel, c.octets);
        EXPECT_EQ(Courriers::lisReglagesEnveloppe(folder.path()), c.attendu);
    }

    // Le nom se cherche sans égard à la casse.
    QFile::remove(envel);
    // The file is recreated under an upper-case name after removing the lower-case one, so the
    // read can only succeed if lookup ignores case.
    ecrit(folder.path(QStringLiteral("params/ENVEL.TXT")), "hori\r\n100\r\n90\r\n");
    EXPECT_EQ(Courriers::lisReglagesEnveloppe(folder.path()),
              (ReglagesEnveloppe{QStringLiteral("hori"), 100, 90}));

    // Écriture impossible : ignorée.
    QDir(folder.path(QStringLiteral("params"))).removeRecursively();
    // A plain file now stands where the params folder should be, so the save cannot create its
    // file; the test expects it to return quietly and the next read to find nothing.
    ecrit(folder.path(QStringLiteral("params")), "un fichier à la place du dossier");
    Courriers::enregistreReglagesEnveloppe(folder.path(), {});
    EXPECT_FALSE(Courriers::lisReglagesEnveloppe(folder.path()));
}

TEST(Enveloppe, ControleDesDimensions)
{
    const QString largeurInf =
        QStringLiteral("La largeur de l'enveloppe ne peut pas être inférieure à 90 mm.");
    const QString largeurSup =
        QStringLiteral("La largeur de l'enveloppe ne peut pas être supérieure à 210 mm.");
    const QString hauteurInf =
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être inférieure à 90 mm.");
    const QString hauteurSup =
        QStringLiteral("La hauteur de l'enveloppe ne peut pas être supérieure à 210 mm.");
    // One input goes through both checks; each check yields the corrected text and an error
    // message, which is empty when the input is accepted.
    struct Cas
    {
        QString saisie;
        QString largeur, messageLargeur;
        QString hauteur, messageHauteur;
    };
    // Values below 90 (including negative ones) are raised to 90 and values above 210 lowered to
    // 210, with a message naming the limit; non-numeric or empty input falls back to 210 for width
    // and 110 for height with no message.
    const Cas cas[] = {
        {QStringLiteral("89"), QStringLiteral("90"), largeurInf, QStringLiteral("90"), hauteurInf},
        {QStringLiteral("-5"), QStringLiteral("90"), largeurInf, QStringLiteral("90"), hauteurInf},
        {QStringLiteral("90"), QStringLiteral("90"), {}, QStringLiteral("90"), {}},
        {QStringLiteral("150"), QStringLiteral("150"), {}, QStringLiteral("150"), {}},
        {QStringLiteral("210"), QStringLiteral("210"), {}, QStringLiteral("210"), {}},
        {QStringLiteral("211"), QStringLiteral("210"), largeurSup, QStringLiteral("210"), hauteurSup},
        {QStringLiteral("abc"), QStringLiteral("210"), {}, QStringLiteral("110"), {}},
        {QString(), QStringLiteral("210"), {}, QStringLiteral("110"), {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie.toStdString());
        const Courriers::DimensionControlee largeur = Courriers::controleLargeur(c.saisie);
        EXPECT_EQ(largeur.texte, c.largeur);
        EXPECT_EQ(largeur.message, c.messageLargeur);
        const Courriers::DimensionControlee hauteur = Courriers::controleHauteur(c.saisie);
        EXPECT_EQ(hauteur.texte, c.hauteur);
        EXPECT_EQ(hauteur.message, c.messageHauteur);
    }
}

// Une ligne du texte composé : son texte, son alignement, son retrait droit et son corps.
struct Ligne
{
    QString texte;
    bool aDroite;
    int corps;
};

// Flattens the composed document into one entry per block, checking each block's format along the
// way so the composition test need only compare text, alignment and size.
QList<Ligne> lignes(const QTextDocument& document)
{
    QList<Ligne> resultat;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextBlockFormat format = bloc.blockFormat();
        const bool aDroite = format.alignment().testFlag(Qt::AlignRight);
        // Right-aligned blocks must carry a right margin of 20; all others must have none.
        EXPECT_EQ(format.rightMargin(), aDroite ? 20 : 0) << bloc.text().toStdString();
        // Le corps du paragraphe (celui d'une ligne vide) et celui de chacun de ses morceaux.
        const QTextCharFormat car = bloc.charFormat();
        EXPECT_EQ(car.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
        // Every fragment must use the same family and size as its block, so a stray run of another
        // font fails here.
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            EXPECT_EQ(it.fragment().charFormat().fontPointSize(), car.fontPointSize());
            EXPECT_EQ(it.fragment().charFormat().fontFamilies(), car.fontFamilies());
        }
        resultat << Ligne{bloc.text(), aDroite, int(car.fontPointSize())};
    }
    return resultat;
}

// The sender holds an empty third line, which must survive as its own blank block.
const QString kExpediteur = QStringLiteral("Exp: M. DUPONT Jean\n12 rue des Lilas\n\n75012 PARIS");
// The address starts with a line holding a single space, kept as a right-aligned block of its own.
const QString kAdresse = QStringLiteral(" \nSERVICE CONSOMMATEURS\nOFFRE KALVO\n13766 AIX");

TEST(Enveloppe, CompositionDuTexte)
{
    struct Cas
    {
        bool avecExpediteur;
        int hauteur;
        int lignesVides;
    };
    // The heights 110, 90 and 60 give 10, 5 and 0 spacer lines, matching lignesVides from
    // geometrieEnveloppe for those heights; the sender flag does not change the spacer count.
    const Cas cas[] = {{true, 110, 10}, {false, 110, 10}, {true, 90, 5}, {false, 60, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.avecExpediteur << " " << c.hauteur);
        QTextDocument document;
        // The document starts with unrelated text, so the test also checks that composing replaces
        // it instead of appending.
        document.setPlainText(QStringLiteral("ancien texte"));
        Courriers::ComposeEnveloppe(document, kExpediteur, c.avecExpediteur, kAdresse, c.hauteur);
        QList<Ligne> attendu;
        // With a sender, its four lines plus one empty line come first, left-aligned at 9 points.
        if (c.avecExpediteur) {
            for (const char* texte : {"Exp: M. DUPONT Jean", "12 rue des Lilas", "", "75012 PARIS", ""})
                attendu << Ligne{QString::fromUtf8(texte), false, 9};
        }
        for (int i = 0; i < c.lignesVides; ++i)
            attendu << Ligne{QString(), false, 9};
        // The address is always right-aligned at 14 points and followed by three empty blocks.
        for (const char* texte : {" ", "SERVICE CONSOMMATEURS", "OFFRE KALVO", "13766 AIX", "", "", ""})
            attendu << Ligne{QString::fromUtf8(texte), true, 14};
        const QList<Ligne> composees = lignes(document);
        // Sizes must match before the blocks are compared one by one, which keeps the indexed loop
        // in range.
        ASSERT_EQ(composees.size(), attendu.size());
        for (int i = 0; i < attendu.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(composees[i].texte, attendu[i].texte);
            EXPECT_EQ(composees[i].aDroite, attendu[i].aDroite);
            EXPECT_EQ(composees[i].corps, attendu[i].corps);
        }
    }
}

} // namespace
