/*
 * Tests the bank document pages: the saved RIB/RIP default in params/ribsav.txt, the four printed
 * documents chosen through their lookup lists and buttons, and the .rav text templates that lay
 * out each document. Printing goes to a QPdfWriter, and the external pdftotext tool reads the
 * result back, either as plain text or as words with their boxes in millimetres, so these tests
 * need pdftotext on the path. The fixture fills two managed accounts and one occasional account
 * with the same bank data, then builds PagesDocumentsBancaires over those tables and the test
 * folder. The layout tests check that each printed word stays on the page, inside its element's
 * frame, clear of its neighbours and of drawn lines, and that no text is lost.
 */
#include "common/SettingsFile.h"
#include "main/accounts/DocumentBancaire.h"
#include "main/accounts/PagesDocumentsBancaires.h"
#include "main/accounts/RibDefaut.h"
#include "main/shell/CatalogueTables.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestControles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Document = PagesDocumentsBancaires::Document;

// Only the fields that differ between the sample accounts; ajoute fills in the rest with shared
// values.
struct Compte
{
    int numero;
    const char* nom;
    const char* numeroCompte;
    const char* numSpe;
};

// Mots du document imprimé en PDF, avec leur boîte en millimètres (pdftotext -bbox).
struct Mot
{
    QString texte;
    QRectF boite;
};
// With -bbox, pdftotext writes a page in which each word element carries xMin, yMin, xMax and yMax
// in points. The "-" argument sends this page to standard output.
QList<Mot> motsDe(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    QList<Mot> resultat;
    QXmlStreamReader xml(p.readAllStandardOutput());
    // Converts points to millimetres: 72 points make one inch of 25.4 mm, so a word with xMin 72
    // starts at 25.4 mm.
    const double mm = 25.4 / 72;
    while (!xml.atEnd()) {
        // Keeps only word elements and skips the page and other wrapper elements.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const auto a = xml.attributes();
        const auto v = [&](const char* nom) { return a.value(QLatin1String(nom)).toDouble() * mm; };
        const QRectF boite(QPointF(v("xMin"), v("yMin")), QPointF(v("xMax"), v("yMax")));
        resultat << Mot{xml.readElementText(), boite};
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return resultat;
}

class DocumentsBancairesTest : public ::testing::Test
{
protected:
    // Number 1 exists in both tables, so a printed record can only be told apart by its name.
    void SetUp() override
    {
        tables = ouvreTables(folder);
        ajoute(tables->TableComptes, {1, "DUPONT Jean", "01234567A21", "1  234  56  7"});
        ajoute(tables->TableComptes, {2, "MARTIN Paul", "09876543B12", "9  876  54  3"});
        ajoute(tables->TableComptesOcas, {1, "DURAND Lucie", "05555555C33", "5  555  55  5"});
        pages = std::make_unique<PagesDocumentsBancaires>(*tables, folder.path());
    }

    void ajoute(Table& t, const Compte& c)
    {
        // Every account gets the same bank, branch, key and IBAN groups. These IBAN groups fail
        // the check, which IbanFauxAvertiSurLesDocumentsInternationaux relies on.
        ajouteEnregistrement(t, {{Champs::Numero, c.numero},
                                 {Champs::Nom, QString::fromUtf8(c.nom)},
                                 {Champs::Mr, QStringLiteral("M.")},
                                 {Champs::Adresse1, QStringLiteral("12 rue des Lilas")},
                                 {Champs::Ville, QStringLiteral("75012 PARIS")},
                                 {Champs::Banque, QStringLiteral("La Banque Postale")},
                                 {Champs::Banque2, QStringLiteral("PARIS")},
                                 {Champs::Etablissement, QStringLiteral("20041")},
                                 {Champs::Guichet, QStringLiteral("00001")},
                                 {Champs::NumeroCompte, QString::fromUtf8(c.numeroCompte)},
                                 {Champs::Cle, QStringLiteral("42")},
                                 {Champs::NumSpe, QString::fromUtf8(c.numSpe)},
                                 {Champs::Iban1, QStringLiteral("FR76")},
                                 {Champs::Iban2, QStringLiteral("2004")},
                                 {Champs::Iban3, QStringLiteral("1000")},
                                 {Champs::Iban4, QStringLiteral("0112")},
                                 {Champs::Iban5, QStringLiteral("3456")},
                                 {Champs::Iban6, QStringLiteral("7A21")},
                                 {Champs::Iban7, QStringLiteral("042")},
                                 {Champs::Bic, QStringLiteral("PSSTFRPPPAR")},
                                 {Champs::AdrBank1, QStringLiteral("16 rue Sarrette")},
                                 {Champs::AdrBank2, QStringLiteral("75900 PARIS CEDEX 15")}});
    }

    // Looks up a child of the pages widget by object name and type.
    template <typename T> T* controle(const char* nom) { return ::controle<T>(pages.get(), nom); }

    // Choix d'un nom dans une liste, comme l'utilisateur.
    void choisit(const char* liste, const QString& nom)
    {
        auto* combo = controle<QComboBox>(liste);
        const int ligne = combo->findText(nom);
        ASSERT_GE(ligne, 0) << nom.toStdString();
        combo->setCurrentIndex(ligne);
        // setCurrentIndex alone does not emit activated, which Qt keeps for user actions, so the
        // signal is emitted by hand to run the selection handling of the pages.
        emit combo->activated(ligne);
    }

    // Texte du document imprimé en PDF, lu par pdftotext.
    QString imprime(Document document)
    {
        const QString pdf = folder.path(QStringLiteral("document.pdf"));
        {
            QPdfWriter sortie(pdf);
            pages->imprimeVers(document, sortie);
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QList<Mot> mots(Document document)
    {
        const QString pdf = folder.path(QStringLiteral("mots.pdf"));
        {
            QPdfWriter sortie(pdf);
            pages->imprimeVers(document, sortie);
        }
        return motsDe(pdf);
    }
    QString ribsav() const
    {
        // An empty list is passed on when the file cannot be read.
        return SettingsFile::line(
            SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).read().value_or(QStringList()),
            0);
    }

    TestAppFolder folder;
    DialoguesScript script;
    std::unique_ptr<Catalogue::CatalogueTables> tables;
    std::unique_ptr<PagesDocumentsBancaires> pages;
};

TEST_F(DocumentsBancairesTest, RibsavAbsentEstCreeAvecRib)
{
    // Starts with RIP checked and no saved file, so a RIB check can only come from the default
    // used when the file is missing, which is also written back.
    QFile::remove(SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).path());
    controle<QRadioButton>("RadioButtonrip")->setChecked(true);
    pages->InitialiseRibDefaut();
    EXPECT_TRUE(controle<QRadioButton>("RadioButtonrib")->isChecked());
    EXPECT_EQ(ribsav(), QStringLiteral("RIB"));
}

TEST_F(DocumentsBancairesTest, RibEnMinusculesDonneRip)
{
    // Only the exact upper-case RIB counts: the lower-case text reads as RIP.
    SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).write({QStringLiteral("rib")});
    EXPECT_EQ(Comptes::lisRibDefaut(folder.path()), QStringLiteral("RIP"));
    pages->InitialiseRibDefaut();
    EXPECT_TRUE(controle<QRadioButton>("RadioButtonrip")->isChecked());
}

TEST_F(DocumentsBancairesTest, RbButton18EnregistreLeChoix)
{
    pages->InitialiseRibDefaut();
    controle<QRadioButton>("RadioButtonrip")->setChecked(true);
    // RbButton18 saves the checked choice. Saving RIB directly and then reinitialising shows that
    // the pages follow the file, not their previous state.
    controle<QPushButton>("RbButton18")->click();
    EXPECT_EQ(ribsav(), QStringLiteral("RIP"));
    EXPECT_EQ(Comptes::lisRibDefaut(folder.path()), QStringLiteral("RIP"));
    Comptes::enregistreRibDefaut(folder.path(), QStringLiteral("RIB"));
    pages->InitialiseRibDefaut();
    EXPECT_TRUE(controle<QRadioButton>("RadioButtonrib")->isChecked());
}

TEST_F(DocumentsBancairesTest, ChaqueDocumentPorteLesChampsDuCompte)
{
    struct Cas
    {
        Document document;
        const char* liste;
        const char* bouton;
        bool postal;
        bool international;
    };
    // Each document has its own lookup list and print button. The RIP documents print the
    // formatted NumSpe and the others the raw account number, and only the international ones
    // carry the IBAN, BIC and bank address.
    const Cas cas[] = {
        {Document::RipSimple, "DBLookupComboBox1", "BitBtn6", true, false},
        {Document::RipInternational, "DBLookupComboBox7", "BitBtn82", true, true},
        {Document::RibInternational, "DBLookupComboBox9", "BitBtn83", false, true},
        {Document::RibSimple, "DBLookupComboBox5", "BitBtn37", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.liste);
        // The print button stays disabled until a name is chosen in its list.
        EXPECT_FALSE(controle<QPushButton>(c.bouton)->isEnabled());
        choisit(c.liste, QStringLiteral("MARTIN Paul"));
        EXPECT_TRUE(controle<QPushButton>(c.bouton)->isEnabled());
        EXPECT_EQ(tables->TableComptes.text(QStringLiteral("Nom")), QStringLiteral("MARTIN Paul"));
        // Un autre onglet peut avoir déplacé la table depuis le choix.
        tables->TableComptes.first();

        const QString texte = imprime(c.document);
        EXPECT_TRUE(texte.contains(QStringLiteral("MARTIN Paul"))) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral("75012 PARIS")));
        EXPECT_FALSE(texte.contains(QStringLiteral("DUPONT")));
        // Only one group of the postal number is searched, not the whole value with its double
        // spaces.
        if (c.postal)
            EXPECT_TRUE(texte.contains(QStringLiteral("876"))) << texte.toStdString();
        else
            EXPECT_TRUE(texte.contains(QStringLiteral("09876543B12"))) << texte.toStdString();
        // Each of these appears if and only if the document is international.
        for (const char* groupe : {"FR76", "0112", "7A21", "042", "PSSTFRPPPAR", "16 rue Sarrette"})
            EXPECT_EQ(texte.contains(QLatin1String(groupe)), c.international) << groupe;
    }
}

TEST_F(DocumentsBancairesTest, CompteOccasionnelApresCompteGereVideLaListeGeree)
{
    choisit("DBLookupComboBox5", QStringLiteral("DUPONT Jean"));
    // Choosing in the occasional list of the RIB panel clears that panel's managed list and makes
    // the occasional table the source for printing.
    choisit("DBLookupComboBox6", QStringLiteral("DURAND Lucie"));
    EXPECT_EQ(controle<QComboBox>("DBLookupComboBox5")->currentText(), QString());
    EXPECT_EQ(controle<QComboBox>("DBLookupComboBox6")->currentText(), QStringLiteral("DURAND Lucie"));
    EXPECT_EQ(pages->tableChoisie(Document::RibSimple), &tables->TableComptesOcas);
    // Les autres panneaux ne sont pas touchés.
    EXPECT_EQ(pages->tableChoisie(Document::RipSimple), nullptr);

    const QString texte = imprime(Document::RibSimple);
    EXPECT_TRUE(texte.contains(QStringLiteral("DURAND Lucie")));
    EXPECT_TRUE(texte.contains(QStringLiteral("05555555C33")));
    EXPECT_FALSE(texte.contains(QStringLiteral("DUPONT")));
}

TEST_F(DocumentsBancairesTest, ModeleAbsentOuEndommageDonneUnMessageClair)
{
    choisit("DBLookupComboBox5", QStringLiteral("DUPONT Jean"));
    const QString modele = folder.path(QStringLiteral("project5.rav"));
    // With the template removed, printing must fail with a DocumentError that carries the native
    // path.
    ASSERT_TRUE(QFile::remove(modele));

    QPdfWriter sortie(folder.path(QStringLiteral("vide.pdf")));
    try {
        pages->imprimeVers(Document::RibSimple, sortie);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const Comptes::DocumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Le modèle de document « ") + QDir::toNativeSeparators(modele) +
                                   QStringLiteral(" » est introuvable."));
    }
    // Through the button, the same error reaches the user as a single error call, recorded by the
    // DialoguesScript fixture.
    controle<QPushButton>("BitBtn37")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Erreur);
    EXPECT_TRUE(script.appels().first().texte.contains(QStringLiteral("project5.rav")));

    QFile fichier(modele);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("# essai\ntexte 20 20 12 \"Titulaire\"\nchamp 20 x 12 Nom\n");
    fichier.close();
    try {
        Comptes::DocumentBancaire::charge(modele);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const Comptes::DocumentError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" » est endommagé (ligne 3)."))) << e.what();
    }
}

TEST(DocumentBancaire, LargeurEtHauteurMaximalesDuModele)
{
    TestAppFolder folder;
    const QString modele = folder.path(QStringLiteral("essai.rav"));
    // Width and height are optional numbers after the font size. Without a width, the element
    // reaches the right edge: 210 − 20 = 190 mm. The refused lines are 150 + 60.5 = 210.5 past the
    // right edge, 290 + 10 = 300 past the 297 mm bottom, a zero width, one number too many, and a
    // frame or line that ends at x 215.
    const struct
    {
        const char* ligne;
        bool accepte;
        double l, h;
    } cas[] = {
        {"texte 20 20 12 \"Titre\"", true, 190, 0}, // sans largeur : jusqu'au bord de la page
        {"champ 20 30 11 40 Nom", true, 40, 0},       {"champ 20 40 11 40 12.5 Banque", true, 40, 12.5},
        {"texte 150 20 12 60.5 \"x\"", false, 0, 0},  // dépasse le bord droit
        {"texte 20 290 12 60 10 \"x\"", false, 0, 0}, // dépasse le bas
        {"texte 20 20 12 0 \"x\"", false, 0, 0},      {"texte 20 20 12 40 10 5 \"x\"", false, 0, 0},
        {"cadre 15 15 200 10", false, 0, 0},          {"ligne 15 15 215 15", false, 0, 0},
    };
    // The same file is rewritten with one line per case, so each load sees only that element.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        QFile fichier(modele);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(QByteArray(c.ligne) + "\n");
        fichier.close();
        try {
            const Comptes::DocumentBancaire document = Comptes::DocumentBancaire::charge(modele);
            // Reaching this line means the template loaded, so a case that should have been
            // refused fails the ASSERT.
            ASSERT_TRUE(c.accepte);
            EXPECT_DOUBLE_EQ(document.elements().first().l, c.l);
            EXPECT_DOUBLE_EQ(document.elements().first().h, c.h);
        } catch (const Comptes::DocumentError& e) {
            EXPECT_FALSE(c.accepte) << e.what();
        }
    }
}

// Un texte trop long pour son cadre : coupé en lignes s'il a une hauteur, réduit sur une
// ligne sinon, et abrégé en dernier recours, sans jamais sortir de sa largeur.
TEST(DocumentBancaire, TexteTropLongReduitCoupeOuAbrege)
{
    TestAppFolder folder;
    const QString modele = folder.path(QStringLiteral("essai.rav"));
    QFile fichier(modele);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // Four fields: a 60 by 15 mm box that may wrap, an 80 mm one-line box, a 15 mm one-line box
    // too narrow even at the minimum size, and a short BIC at normal size that serves as the size
    // reference.
    fichier.write("champ 20 20 11 60 15 Banque\n"
                  "champ 20 50 11 80 Banque\n"
                  "champ 20 70 11 15 Banque\n"
                  "champ 100 70 11 60 Bic\n");
    fichier.close();
    const QString banque = QStringLiteral("CREDIT AGRICOLE MUTUEL DE PARIS ET D'ILE DE FRANCE");
    const QString pdf = folder.path(QStringLiteral("essai.pdf"));
    {
        QPdfWriter sortie(pdf);
        Comptes::DocumentBancaire::charge(modele).dessine(
            sortie,
            {{QStringLiteral("Banque"), banque}, {QStringLiteral("Bic"), QStringLiteral("AGRIFRPP")}});
    }
    // Boxes without a height get 6 mm, enough for one 11-point line of about 4.7 mm (11 × 1.2 ×
    // 25.4 / 72).
    struct Zone
    {
        QRectF cadre;
        QStringList mots{};
        QSet<int> lignes{};
        double hauteurMot = 0;
    } zones[] = {
        {QRectF(20, 20, 60, 15)}, {QRectF(20, 50, 80, 6)}, {QRectF(20, 70, 15, 6)}, {QRectF(100, 70, 60, 6)}};
    for (const auto& m : motsDe(pdf)) {
        Zone* zone = nullptr;
        for (Zone& z : zones)
            if (z.cadre.adjusted(-0.2, -0.3, 0.2, 0.3).contains(m.boite))
                zone = &z;
        ASSERT_NE(zone, nullptr) << m.texte.toStdString();
        zone->mots << m.texte;
        // Tops are rounded to 0.1 mm so that words on one line share a key and the set counts the
        // lines.
        zone->lignes.insert(qRound(m.boite.top() * 10));
        zone->hauteurMot = m.boite.height();
    }
    // Coupé en plusieurs lignes, en entier.
    EXPECT_EQ(zones[0].mots.join(QLatin1Char(' ')).toStdString(), banque.toStdString());
    EXPECT_GT(zones[0].lignes.size(), 1);
    // Réduit sur une ligne, en entier : plus petit que le texte court à sa taille.
    EXPECT_EQ(zones[1].mots.join(QLatin1Char(' ')).toStdString(), banque.toStdString());
    EXPECT_EQ(zones[1].lignes.size(), 1);
    // The reduced text's word height must be below 80 % of the BIC's, which shows the font was
    // shrunk rather than the text clipped.
    EXPECT_LT(zones[1].hauteurMot, zones[3].hauteurMot * 0.8);
    // À la taille minimale, il ne tient toujours pas : abrégé.
    ASSERT_FALSE(zones[2].mots.isEmpty());
    EXPECT_TRUE(zones[2].mots.last().endsWith(QChar(0x2026)))
        << zones[2].mots.join(QLatin1Char(' ')).toStdString();
    // With the ellipsis removed, the printed words must be the start of the bank name.
    EXPECT_TRUE(banque.startsWith(zones[2].mots.join(QLatin1Char(' ')).chopped(1)));
    EXPECT_EQ(zones[3].mots, QStringList{QStringLiteral("AGRIFRPP")});
}

// Cadre d'un élément de texte du modèle, en millimètres : sa largeur maximale, et sa hauteur
// maximale ou, sans elle, une ligne à sa taille.
QRectF cadreTexte(const Comptes::DocumentBancaire::Element& e)
{
    // Line height is 1.2 times the point size: 11 points give 13.2 points, about 4.66 mm.
    const double uneLigne = e.taille * 1.2 * 25.4 / 72;
    // A zero height means no maximum height, so one line is assumed.
    return QRectF(e.x, e.y, e.l, e.h > 0 ? e.h : uneLigne);
}

bool estTexte(const Comptes::DocumentBancaire::Element& e)
{
    return e.genre != Comptes::DocumentBancaire::Element::Genre::Cadre &&
           e.genre != Comptes::DocumentBancaire::Element::Genre::Ligne;
}

// Traits du modèle (les quatre côtés d'un cadre, chaque ligne), pour vérifier qu'aucun mot
// ne les traverse.
QList<QLineF> traits(const Comptes::DocumentBancaire& modele)
{
    QList<QLineF> resultat;
    for (const auto& e : modele.elements()) {
        if (e.genre == Comptes::DocumentBancaire::Element::Genre::Ligne) {
            // For a Ligne element, l and h hold the end point rather than a size, whereas a Cadre
            // uses them as width and height.
            resultat << QLineF(e.x, e.y, e.l, e.h);
        } else if (e.genre == Comptes::DocumentBancaire::Element::Genre::Cadre) {
            const QRectF r(e.x, e.y, e.l, e.h);
            resultat << QLineF(r.topLeft(), r.topRight()) << QLineF(r.topRight(), r.bottomRight())
                     << QLineF(r.bottomRight(), r.bottomLeft()) << QLineF(r.bottomLeft(), r.topLeft());
        }
    }
    return resultat;
}

bool traverse(const QLineF& trait, const QRectF& boite)
{
    // Traits horizontaux ou verticaux seulement dans les modèles.
    const QRectF interieur = boite.adjusted(0.05, 0.05, -0.05, -0.05);
    // A horizontal or vertical line has a bounding rectangle of zero height or width. Padding it
    // by 0.01 mm gives it an area, so intersects can detect the crossing.
    const QRectF t = QRectF(trait.p1(), trait.p2()).normalized().adjusted(-0.01, -0.01, 0.01, 0.01);
    return interieur.intersects(t);
}

// Des valeurs aussi longues que les champs le permettent : chaque élément reste dans sa
// largeur, sur la page, sans toucher ses voisins ni les traits, et rien n'est perdu.
TEST_F(DocumentsBancairesTest, ValeursLonguesDansLeurLargeurSansChevauchement)
{
    Table& t = tables->TableComptes;
    // A third account with a long name. The edit below gives its other fields values as long as
    // the fields allow.
    ajoute(t, {3, "DE LA ROCHEFOUCAULD-MONTMORENCY Anne-Sophie \xc3\x89lo\xc3\xafse", "0500013M026",
               "5  000  13  M"});
    ASSERT_TRUE(t.locate(QStringLiteral("Numero"), 3));
    t.edit();
    const std::pair<const char*, const char*> longues[] = {
        {"Mr", "MLLE"},
        {"Adresse1", "R\xc3\xa9sidence les Jardins de l'Hermitage, b\xc3\xa2timent C, escalier 4"},
        {"Adresse2", "appartement 1207, 127 boulevard du Mar\xc3\xa9"
                     "chal Lattre-Tassigny"},
        {"Ville", "78180 MONTIGNY-LE-BRETONNEUX SAINT-QUENTIN-EN-YVELINES CEDEX 0"},
        {"Banque", "CREDIT AGRICOLE MUTUEL DE PARIS ET D'ILE DE FRANCE"},
        {"Banque2", "GUYANCOURT VILLAROY \xc3\x89TOILE PLACE CHARLES DE GAULLE"},
        {"AdrBank1", "26 quai de la Rap\xc3\xa9"
                     "e, immeuble Le Trident, entr\xc3\xa9"
                     "e B, 3e \xc3\xa9tage"},
        {"AdrBank2", "75596 PARIS CEDEX 12 SERVICE DES RELATIONS INTERNATIONALES"},
        {"Agence", "CENTRE D'AFFAIRES ENTREPRISES VERSAILLES CHANTIERS"},
        {"Bic", "AGRIFRPP882"},
    };
    for (const auto& [champ, texte] : longues)
        t.setValue(QLatin1String(champ), QString::fromUtf8(texte));
    t.post();
    const QString nom = t.text(QStringLiteral("Nom"));
    // Field values keyed by name, used below to build the expected text of each element.
    const QHash<QString, QString> compte = Comptes::DocumentBancaire::valeursCompte(t);
    const QRectF page(0, 0, 210, 297);

    const std::pair<Document, const char*> documents[] = {
        {Document::RipSimple, "DBLookupComboBox1"},
        {Document::RipInternational, "DBLookupComboBox7"},
        {Document::RibInternational, "DBLookupComboBox9"},
        {Document::RibSimple, "DBLookupComboBox5"},
    };
    for (const auto& [document, liste] : documents) {
        SCOPED_TRACE(liste);
        choisit(liste, nom);
        const Comptes::DocumentBancaire modele =
            Comptes::DocumentBancaire::charge(pages->cheminModele(document));
        // Texte attendu de chaque élément de texte, champs remplacés par leur valeur.
        const auto& elements = modele.elements();
        QStringList attendus;
        for (const auto& e : elements) {
            // A Champ element prints its field, so its content is wrapped in braces to reuse the
            // substitution applied to the placeholders in texte elements. Replacement ignores
            // case, and non-text elements expect nothing.
            QString texte = e.genre == Comptes::DocumentBancaire::Element::Genre::Champ
                                ? QStringLiteral("{") + e.contenu + QStringLiteral("}")
                                : e.contenu;
            for (auto it = compte.cbegin(); it != compte.cend(); ++it)
                texte.replace(QStringLiteral("{") + it.key() + QStringLiteral("}"), it.value(),
                              Qt::CaseInsensitive);
            // simplified() collapses spaces because the extracted words are joined again with
            // single spaces.
            attendus << (estTexte(e) ? texte.simplified() : QString());
        }
        const QList<Mot> imprimes = mots(document);
        const QList<QLineF> lignes = traits(modele);
        QList<QList<Mot>> parElement(elements.size());
        for (qsizetype i = 0; i < imprimes.size(); ++i) {
            const Mot& m = imprimes[i];
            const std::string quoi = m.texte.toStdString();
            EXPECT_TRUE(page.contains(m.boite)) << quoi;
            // Only the first word's box is shrunk, so neighbours whose edges touch are tolerated.
            for (qsizetype j = i + 1; j < imprimes.size(); ++j)
                EXPECT_FALSE(m.boite.adjusted(0.05, 0.05, -0.05, -0.05).intersects(imprimes[j].boite))
                    << quoi << " / " << imprimes[j].texte.toStdString();
            for (const QLineF& trait : lignes)
                EXPECT_FALSE(traverse(trait, m.boite)) << quoi;
            // Chaque mot est dans le cadre d'un élément de texte (ils sont disjoints).
            qsizetype k = 0;
            // Each word goes to the first text element whose frame, with the same tolerance as in
            // TexteTropLongReduitCoupeOuAbrege, contains it.
            while (k < elements.size() &&
                   !(estTexte(elements[k]) &&
                     cadreTexte(elements[k]).adjusted(-0.2, -0.3, 0.2, 0.3).contains(m.boite)))
                ++k;
            if (k < elements.size())
                parElement[k] << m;
            else
                ADD_FAILURE() << "hors de tout cadre : " << quoi;
        }
        // Chaque élément est imprimé en entier dans son cadre, réduit ou sur plusieurs lignes :
        // rien n'est perdu. Un mot coupé après un trait d'union se recolle.
        for (qsizetype k = 0; k < elements.size(); ++k) {
            QList<Mot>& lus = parElement[k];
            // Words are sorted by line (top rounded to 0.1 mm), then from left to right, which
            // restores reading order.
            std::sort(lus.begin(), lus.end(), [](const Mot& a, const Mot& b) {
                return std::pair(qRound(a.boite.top() * 10), a.boite.left()) <
                       std::pair(qRound(b.boite.top() * 10), b.boite.left());
            });
            QString texte;
            for (qsizetype i = 0; i < lus.size(); ++i) {
                // A word ending in '-' and followed by a word on a new line was split at its
                // hyphen when wrapped, so the parts are joined without a space: "AB-" then "CD"
                // gives "AB-CD".
                const bool suite = i > 0 && texte.endsWith(QLatin1Char('-')) &&
                                   qRound(lus[i].boite.top() * 10) != qRound(lus[i - 1].boite.top() * 10);
                texte += (i == 0 || suite ? QString() : QStringLiteral(" ")) + lus[i].texte;
            }
            EXPECT_EQ(texte, attendus[k]);
        }
    }
}

// Les modèles installés donnent à chaque texte un cadre sur la page, qui ne touche ni celui
// d'un autre texte ni un trait : un texte qui y reste ne peut gêner ses voisins.
TEST_F(DocumentsBancairesTest, ModelesInstallesCadresDisjoints)
{
    const QRectF page(0, 0, 210, 297);
    for (const Document document :
         {Document::RipSimple, Document::RipInternational, Document::RibInternational, Document::RibSimple}) {
        // Loads the templates from the paths the pages print with, so a layout edit that makes
        // frames overlap fails here before any data is printed.
        const Comptes::DocumentBancaire modele =
            Comptes::DocumentBancaire::charge(pages->cheminModele(document));
        SCOPED_TRACE(modele.chemin().toStdString());
        const QList<QLineF> lignes = traits(modele);
        const auto& elements = modele.elements();
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (!estTexte(elements[i]))
                continue;
            const QRectF cadre = cadreTexte(elements[i]);
            const std::string quoi = elements[i].contenu.toStdString();
            // A zero width would leave no room for any text.
            EXPECT_GT(cadre.width(), 0) << quoi;
            EXPECT_TRUE(page.contains(cadre)) << quoi;
            for (const QLineF& trait : lignes)
                EXPECT_FALSE(traverse(trait, cadre)) << quoi;
            // Only later elements are compared, so each pair is tested once.
            for (qsizetype j = i + 1; j < elements.size(); ++j) {
                if (estTexte(elements[j])) {
                    EXPECT_FALSE(cadre.intersects(cadreTexte(elements[j])))
                        << quoi << " / " << elements[j].contenu.toStdString();
                }
            }
        }
    }
}

} // namespace

// Un document international imprimé pour un compte dont l'IBAN ne passe pas le contrôle le dit.
TEST_F(DocumentsBancairesTest, IbanFauxAvertiSurLesDocumentsInternationaux)
{
    const QString avertissement = QStringLiteral("Attention : l'IBAN de ce compte n'est pas valide.");
    // All three lists get a record, so each document printed below has an account chosen,
    // including the simple RIB checked after the loop.
    choisit("DBLookupComboBox9", QStringLiteral("MARTIN Paul"));
    choisit("DBLookupComboBox7", QStringLiteral("MARTIN Paul"));
    choisit("DBLookupComboBox5", QStringLiteral("MARTIN Paul"));
    // L'IBAN du compte d'essai est inventé.
    for (Document d : {Document::RibInternational, Document::RipInternational})
        EXPECT_TRUE(imprime(d).simplified().contains(avertissement)) << imprime(d).toStdString();
    // The simple RIB prints no IBAN data, so it carries no warning.
    EXPECT_FALSE(imprime(Document::RibSimple).contains(QStringLiteral("IBAN")));

    // Un IBAN juste, qui reprend le RIB du compte : plus d'avertissement.
    Table& t = tables->TableComptes;
    ASSERT_TRUE(t.locate(QStringLiteral("Nom"), QStringLiteral("MARTIN Paul")));
    t.edit();
    // The fixture already sets bank code 20041. These values make the IBAN groups valid and
    // consistent with the RIB, which removes the warning.
    const std::pair<const char*, const char*> champs[] = {
        {"Guichet", "01005"}, {"NumeroCompte", "0500013M026"},
        {"Cle", "06"},        {"Iban1", "FR14"},
        {"Iban2", "2004"},    {"Iban3", "1010"},
        {"Iban4", "0505"},    {"Iban5", "0001"},
        {"Iban6", "3M02"},    {"Iban7", "606"},
    };
    for (const auto& [champ, valeur] : champs)
        t.setValue(QLatin1String(champ), QLatin1String(valeur));
    t.post();
    for (Document d : {Document::RibInternational, Document::RipInternational}) {
        const QString texte = imprime(d);
        // Finding the new IBAN group shows that the edit reached the printed document.
        EXPECT_TRUE(texte.contains(QStringLiteral("3M02"))) << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("Attention"))) << texte.toStdString();
    }
}
