#include "main/shell/Sauvegarde.h"

#include "main/shell/Table.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList fichiers(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Table de fiches à un champ, créée et remplie par le moteur.
void creeTable(const QString& chemin, const QStringList& noms)
{
    Table t(chemin);
    t.createTable({{QStringLiteral("Nom"), FieldType::String, 40}},
                  {{QString(), {QStringLiteral("Nom")}, true, false, false}});
    t.open();
    for (const QString& nom : noms) {
        t.append();
        t.setValue(QStringLiteral("Nom"), nom);
        t.post();
    }
}

QStringList noms(const QString& chemin)
{
    Table t(chemin);
    t.open();
    QStringList result;
    for (t.first(); !t.eof(); t.next())
        result << t.text(QStringLiteral("Nom"));
    return result;
}

// Chaque fichier de la copie, avec son contenu, pour vérifier qu'elle n'a pas bougé.
QMap<QString, QByteArray> instantane(const QString& dossier)
{
    QMap<QString, QByteArray> result;
    for (const QString& nom : fichiers(dossier))
        result.insert(nom, contenu(dossier + QLatin1Char('/') + nom));
    return result;
}

class SauvegardeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(autreDisque.isValid());
        QDir().mkpath(app.path(QStringLiteral("tables")));
        sauvegarde.InitialiseCheminSauvegarde();
        sauvegarde.EnregistreCheminSauvegarde(autreDisque.path() + QStringLiteral("/Kalvo sauvegarde"));
    }

    QString tables(const QString& nom = {}) const
    {
        return app.path(QStringLiteral("tables")) + (nom.isEmpty() ? QString() : QLatin1Char('/') + nom);
    }
    QString copie(const QString& nom = {}) const
    {
        const QString d = autreDisque.path() + QStringLiteral("/Kalvo sauvegarde/sauvetables");
        return nom.isEmpty() ? d : d + QLatin1Char('/') + nom;
    }

    TestAppFolder app;
    QTemporaryDir autreDisque;
    Sauvegarde sauvegarde{app.path()};
};

} // namespace

TEST(SauvegardeReglages, CheminSupprimeRecreeAvecLeDossierDApplication)
{
    TestAppFolder app;
    const QString fichier = app.path(QStringLiteral("params/chemsav.txt"));
    ecrit(fichier, "/mnt/cl\xE9\r\nen trop\r\n");
    Sauvegarde lu(app.path());
    lu.InitialiseCheminSauvegarde();
    EXPECT_EQ(lu.cheminSauvegarde(), QStringLiteral("/mnt/clé"));
    EXPECT_EQ(lu.dossierSauvetables(), QStringLiteral("/mnt/clé/sauvetables"));

    ASSERT_TRUE(QFile::remove(fichier));
    Sauvegarde recree(app.path());
    recree.InitialiseCheminSauvegarde();
    EXPECT_EQ(recree.cheminSauvegarde(), app.path());
    EXPECT_EQ(contenu(fichier), SettingsFile::encode({app.path()}));
    EXPECT_EQ(recree.dossierSauvetables(), app.path(QStringLiteral("sauvetables")));
}

TEST(SauvegardeReglages, ModeLuOuEcritParDefaut)
{
    const struct
    {
        const char* fichier; // nullptr : absent
        int mode;
        QByteArray apres;
    } cas[] = {
        {nullptr, 0, "0\r\n"},
        {"1\r\n", 1, "1\r\n"},
        {"0\r\nautre\r\n", 0, "0\r\nautre\r\n"},
        {"oui\r\n", 0, "0\r\n"},
        {"", 0, "0\r\n"},
        // Une autre valeur se lit 0 : case cochée, question à la sortie ; le fichier reste tel quel.
        {"2\r\n", 0, "2\r\n"},
        {"-1\r\n", 0, "-1\r\n"},
    };
    for (const auto& [fichier, mode, apres] : cas) {
        TestAppFolder app;
        const QString chemin = app.path(QStringLiteral("params/save.txt"));
        if (fichier)
            ecrit(chemin, fichier);
        Sauvegarde s(app.path());
        s.InitialiseSauvegarde();
        EXPECT_EQ(s.modeSauvegarde(), mode) << (fichier ? fichier : "absent");
        EXPECT_EQ(s.caseCochee(), mode == 0);
        EXPECT_EQ(contenu(chemin), apres) << (fichier ? fichier : "absent");
    }
}

TEST(SauvegardeReglages, CaseCocheeEnregistreeSeulementSiLeFichierExiste)
{
    TestAppFolder app;
    const QString chemin = app.path(QStringLiteral("params/save.txt"));
    Sauvegarde s(app.path());
    s.SauveSauvegarde(false);
    EXPECT_EQ(s.modeSauvegarde(), 1);
    EXPECT_FALSE(QFileInfo::exists(chemin));

    s.InitialiseSauvegarde();
    const struct
    {
        bool cochee;
        int mode;
        QByteArray fichier;
    } cas[] = {{false, 1, "1\r\n"}, {true, 0, "0\r\n"}};
    for (const auto& [cochee, mode, fichier] : cas) {
        s.SauveSauvegarde(cochee);
        EXPECT_EQ(s.modeSauvegarde(), mode);
        EXPECT_EQ(contenu(chemin), fichier);
        Sauvegarde relu(app.path());
        relu.InitialiseSauvegarde();
        EXPECT_EQ(relu.modeSauvegarde(), mode);
    }
}

TEST(SauvegardeReglages, EnregistrerLeCheminCreeLeDossierOuLeSignale)
{
    TestAppFolder app;
    Sauvegarde s(app.path());
    const QString chemsav = app.path(QStringLiteral("params/chemsav.txt"));

    const QString neuf = app.path(QStringLiteral("copies/à garder"));
    EXPECT_EQ(s.EnregistreCheminSauvegarde(neuf), neuf);
    EXPECT_TRUE(QFileInfo(neuf).isDir());
    EXPECT_EQ(s.cheminSauvegarde(), neuf);
    EXPECT_EQ(contenu(chemsav), SettingsFile::encode({app.path()}).chopped(2) + "/copies/\xE0 garder\r\n");

    EXPECT_EQ(s.EnregistreCheminSauvegarde(QString()), app.path());
    EXPECT_EQ(contenu(chemsav), SettingsFile::encode({app.path()}));

    ecrit(app.path(QStringLiteral("bloque")), "un fichier");
    const QString impossible = app.path(QStringLiteral("bloque/dessous"));
    try {
        s.EnregistreCheminSauvegarde(impossible);
        ADD_FAILURE() << "aucune erreur";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Impossible de créer ") + impossible);
    }
}

TEST_F(SauvegardeTest, CopieChaqueFichierDesTablesMemeOuvertes)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive", "Café"}));
    creeTable(tables(QStringLiteral("liens.dbf")), strings({"Brivola"}));
    ecrit(tables(QStringLiteral("notes.txt")), "texte libre\r\n");

    // Une table ouverte, au milieu d'une transaction non validée.
    Table ouverte(tables(QStringLiteral("memoire.db")));
    ouverte.createTable({{QStringLiteral("Nom"), FieldType::String, 40}}, {});
    ouverte.open();
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("validé"));
    ouverte.post();
    Table::Transaction enCours(ouverte);
    ouverte.append();
    ouverte.setValue(QStringLiteral("Nom"), QStringLiteral("pas encore"));
    ouverte.post();

    QList<std::tuple<int, int, QString>> avancement;
    sauvegarde.SauvegardeTables([&](int fait, int total, const QString& fichier) {
        avancement.append({fait, total, fichier});
    });

    const QStringList attendus = strings({"liens.dbf", "memoire.db", "notes.txt", "produits.db"});
    EXPECT_EQ(fichiers(copie()), attendus);
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"Café", "Lessive"}));
    EXPECT_EQ(noms(copie(QStringLiteral("liens.dbf"))), strings({"Brivola"}));
    EXPECT_EQ(noms(copie(QStringLiteral("memoire.db"))), strings({"validé"}));
    EXPECT_EQ(contenu(copie(QStringLiteral("notes.txt"))), QByteArray("texte libre\r\n"));
    EXPECT_EQ(QDir(copie() + QStringLiteral("/..")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sauvetables")});

    const QList<std::tuple<int, int, QString>> attendu = {{0, 4, attendus[0]},
                                                          {1, 4, attendus[1]},
                                                          {2, 4, attendus[2]},
                                                          {3, 4, attendus[3]},
                                                          {4, 4, QString()}};
    EXPECT_EQ(avancement, attendu);
    enCours.commit();
}

TEST_F(SauvegardeTest, NouvelleCopieRemplaceLAncienneEntierement)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive"}));
    ecrit(tables(QStringLiteral("ancien.txt")), "a");
    sauvegarde.SauvegardeTables();
    ASSERT_TRUE(QFile::remove(tables(QStringLiteral("ancien.txt"))));
    {
        Table t(tables(QStringLiteral("produits.db")));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Nom"), QStringLiteral("Yaourt"));
        t.post();
    }

    sauvegarde.SauvegardeTables();
    EXPECT_EQ(fichiers(copie()), QStringList{QStringLiteral("produits.db")});
    EXPECT_EQ(noms(copie(QStringLiteral("produits.db"))), strings({"Lessive", "Yaourt"}));
}

TEST_F(SauvegardeTest, EchecEnCoursDeCopieGardeLaCopiePrecedente)
{
    creeTable(tables(QStringLiteral("produits.db")), strings({"Lessive"}));
    ecrit(tables(QStringLiteral("notes.txt")), "v1");
    sauvegarde.SauvegardeTables();
    const QMap<QString, QByteArray> avant = instantane(copie());
    ASSERT_EQ(avant.size(), 2);

    const struct
    {
        const char* nom;
        std::function<void()> prepare;
    } cas[] = {
        // Copiée après les autres : l'échec survient en cours de route.
        {"table illisible", [&] { ecrit(tables(QStringLiteral("zz.db")), QByteArray(4096, 'x')); }},
        // Sauvegarde interrompue entre ses deux renommages, puis échec de la suivante.
        {"reprise",
         [&] {
             ASSERT_TRUE(QDir().rename(copie(), copie() + QStringLiteral(".ancien")));
             ecrit(tables(QStringLiteral("zz.db")), QByteArray(4096, 'x'));
         }},
        // Un fichier occupe la place du dossier de la nouvelle copie.
        {"place prise",
         [&] {
             ASSERT_TRUE(QFile::remove(tables(QStringLiteral("zz.db"))));
             ecrit(copie() + QStringLiteral(".nouveau"), "bloque");
         }},
    };
    for (const auto& [nom, prepare] : cas) {
        SCOPED_TRACE(nom);
        prepare();
        ecrit(tables(QStringLiteral("notes.txt")), "v2");
        try {
            sauvegarde.SauvegardeTables();
            ADD_FAILURE() << "aucune erreur";
        } catch (const SauvegardeError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(instantane(copie()), avant);
        EXPECT_FALSE(QFileInfo(copie() + QStringLiteral(".nouveau")).isDir());
        EXPECT_FALSE(QFileInfo::exists(copie() + QStringLiteral(".ancien")));
    }
}

TEST(Deltree, SupprimeUneArborescenceAvecFichiersEnLectureSeule)
{
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString arbre = racine.path() + QStringLiteral("/arbre");
    const QString ailleurs = racine.path() + QStringLiteral("/ailleurs");
    ecrit(arbre + QStringLiteral("/a.db"), "a");
    ecrit(arbre + QStringLiteral("/sous/b.txt"), "b");
    ecrit(arbre + QStringLiteral("/sous/profond/.cache"), "c");
    ecrit(ailleurs + QStringLiteral("/garde.txt"), "g");
    const QFileDevice::Permissions lectureSeule = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/a.db"), lectureSeule));
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/sous/b.txt"), lectureSeule));
    ASSERT_TRUE(QFile::link(ailleurs, arbre + QStringLiteral("/sous/lien")));
    ASSERT_TRUE(QFile::setPermissions(arbre + QStringLiteral("/sous/profond"),
                                      lectureSeule | QFileDevice::ExeOwner | QFileDevice::ExeUser));

    Sauvegarde::Deltree(arbre);
    EXPECT_FALSE(QFileInfo::exists(arbre));
    // Un lien vers un dossier est retiré sans toucher à ce qu'il désigne.
    EXPECT_EQ(contenu(ailleurs + QStringLiteral("/garde.txt")), QByteArray("g"));

    Sauvegarde::Deltree(racine.path() + QStringLiteral("/absent")); // sans effet ni erreur
    EXPECT_TRUE(QFileInfo(ailleurs).isDir());
}
