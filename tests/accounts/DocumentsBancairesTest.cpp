#include "common/SettingsFile.h"
#include "main/accounts/DocumentBancaire.h"
#include "main/accounts/PagesDocumentsBancaires.h"
#include "main/accounts/RibDefaut.h"
#include "main/shell/CatalogueTables.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Document = PagesDocumentsBancaires::Document;

struct Compte
{
    int numero;
    const char* nom;
    const char* numeroCompte;
    const char* numSpe;
};

class DocumentsBancairesTest : public ::testing::Test
{
protected:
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
        t.append();
        t.setValue(QStringLiteral("Numero"), c.numero);
        t.setValue(QStringLiteral("Nom"), QString::fromUtf8(c.nom));
        t.setValue(QStringLiteral("Mr"), QStringLiteral("M."));
        t.setValue(QStringLiteral("Adresse1"), QStringLiteral("12 rue des Lilas"));
        t.setValue(QStringLiteral("Ville"), QStringLiteral("75012 PARIS"));
        t.setValue(QStringLiteral("Banque"), QStringLiteral("La Banque Postale"));
        t.setValue(QStringLiteral("Banque2"), QStringLiteral("PARIS"));
        t.setValue(QStringLiteral("Etablissement"), QStringLiteral("20041"));
        t.setValue(QStringLiteral("Guichet"), QStringLiteral("00001"));
        t.setValue(QStringLiteral("NumeroCompte"), QString::fromUtf8(c.numeroCompte));
        t.setValue(QStringLiteral("Cle"), QStringLiteral("42"));
        t.setValue(QStringLiteral("NumSpe"), QString::fromUtf8(c.numSpe));
        const char* iban[] = {"FR76", "2004", "1000", "0112", "3456", "7A21", "042"};
        for (int i = 0; i < 7; ++i)
            t.setValue(QStringLiteral("Iban") + QString::number(i + 1), QString::fromUtf8(iban[i]));
        t.setValue(QStringLiteral("Bic"), QStringLiteral("PSSTFRPPPAR"));
        t.setValue(QStringLiteral("AdrBank1"), QStringLiteral("16 rue Sarrette"));
        t.setValue(QStringLiteral("AdrBank2"), QStringLiteral("75900 PARIS CEDEX 15"));
        t.post();
    }

    template <typename T> T* controle(const char* nom)
    {
        T* c = pages->findChild<T*>(QLatin1String(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
    }

    // Choix d'un nom dans une liste, comme l'utilisateur.
    void choisit(const char* liste, const QString& nom)
    {
        auto* combo = controle<QComboBox>(liste);
        const int ligne = combo->findText(nom);
        ASSERT_GE(ligne, 0) << nom.toStdString();
        combo->setCurrentIndex(ligne);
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

    QString ribsav() const
    {
        return SettingsFile::line(
            SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).read().value_or(QStringList()),
            0);
    }

    TestAppFolder folder;
    DialoguesScript script;
    std::unique_ptr<CatalogueTables> tables;
    std::unique_ptr<PagesDocumentsBancaires> pages;
};

TEST_F(DocumentsBancairesTest, RibsavAbsentEstCreeAvecRib)
{
    QFile::remove(SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).path());
    controle<QRadioButton>("RadioButtonrip")->setChecked(true);
    pages->InitialiseRibDefaut();
    EXPECT_TRUE(controle<QRadioButton>("RadioButtonrib")->isChecked());
    EXPECT_EQ(ribsav(), QStringLiteral("RIB"));
}

TEST_F(DocumentsBancairesTest, RibEnMinusculesDonneRip)
{
    SettingsFile(folder.path(), QStringLiteral("params/ribsav.txt")).write({QStringLiteral("rib")});
    EXPECT_EQ(InitialiseRibDefaut(folder.path()), QStringLiteral("RIP"));
    pages->InitialiseRibDefaut();
    EXPECT_TRUE(controle<QRadioButton>("RadioButtonrip")->isChecked());
}

TEST_F(DocumentsBancairesTest, RbButton18EnregistreLeChoix)
{
    pages->InitialiseRibDefaut();
    controle<QRadioButton>("RadioButtonrip")->setChecked(true);
    controle<QPushButton>("RbButton18")->click();
    EXPECT_EQ(ribsav(), QStringLiteral("RIP"));
    EXPECT_EQ(InitialiseRibDefaut(folder.path()), QStringLiteral("RIP"));
    MajRibDefaut(folder.path(), QStringLiteral("RIB"));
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
    const Cas cas[] = {
        {Document::RipSimple, "DBLookupComboBox1", "BitBtn6", true, false},
        {Document::RipInternational, "DBLookupComboBox7", "BitBtn82", true, true},
        {Document::RibInternational, "DBLookupComboBox9", "BitBtn83", false, true},
        {Document::RibSimple, "DBLookupComboBox5", "BitBtn37", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.liste);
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
        if (c.postal)
            EXPECT_TRUE(texte.contains(QStringLiteral("876"))) << texte.toStdString();
        else
            EXPECT_TRUE(texte.contains(QStringLiteral("09876543B12"))) << texte.toStdString();
        for (const char* groupe : {"FR76", "0112", "7A21", "042", "PSSTFRPPPAR", "16 rue Sarrette"})
            EXPECT_EQ(texte.contains(QLatin1String(groupe)), c.international) << groupe;
    }
}

TEST_F(DocumentsBancairesTest, CompteOccasionnelApresCompteGereVideLaListeGeree)
{
    choisit("DBLookupComboBox5", QStringLiteral("DUPONT Jean"));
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
    ASSERT_TRUE(QFile::remove(modele));

    QPdfWriter sortie(folder.path(QStringLiteral("vide.pdf")));
    try {
        pages->imprimeVers(Document::RibSimple, sortie);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Le modèle de document « ") + QDir::toNativeSeparators(modele) +
                                   QStringLiteral(" » est introuvable."));
    }
    controle<QPushButton>("BitBtn37")->click();
    ASSERT_EQ(script.appels().size(), 1);
    EXPECT_EQ(script.appels().first().genre, DialoguesScript::Genre::Erreur);
    EXPECT_TRUE(script.appels().first().texte.contains(QStringLiteral("project5.rav")));

    QFile fichier(modele);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("# essai\ntexte 20 20 12 \"Titulaire\"\nchamp 20 x 12 Nom\n");
    fichier.close();
    try {
        DocumentBancaire::charge(modele);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const DocumentError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" » est endommagé (ligne 3)."))) << e.what();
    }
}

} // namespace
