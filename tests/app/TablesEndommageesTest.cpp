// Tables endommagées : le programme ne s'arrête pas, l'utilisateur est prévenu une fois, en
// français, avec le nom de la table ; les échecs de SQLite sont expliqués en français.
#include "main/app/TForm1.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/TableSchemas.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesAbimees.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kFiches = 5000;

void creeProduits(const QString& chemin, int nombre)
{
    const TableSchema schema = TableSchemas::produits();
    Table t(chemin);
    t.createTable(schema.fields, schema.indexes);
    t.open();
    Table::Transaction transaction(t);
    for (int i = 0; i < nombre; ++i) {
        ajouteEnregistrement(
            t,
            {{Champs::NomProduit, QStringLiteral("Produit %1 en promotion").arg(i, 5, 10, QLatin1Char('0'))},
             {Champs::Offre1, QStringLiteral("Offre remboursement")},
             {Champs::Adresse1, QStringLiteral("Offre %1").arg(i)},
             {Champs::Remarques, QStringLiteral("Offre valable en France métropolitaine.")}});
    }
    // La première fiche de la liste, écrite en dernier : elle n'est pas dans la page des suivantes.
    ajouteEnregistrement(t, {{Champs::NomProduit, QStringLiteral("A la une")}});
    transaction.commit();
}

QStringList erreurs(const DialoguesScript& script)
{
    QStringList textes;
    for (const DialoguesScript::Appel& appel : script.appels())
        if (appel.genre == DialoguesScript::Genre::Erreur)
            textes << appel.texte;
    return textes;
}

class ProduitsEndommages : public ::testing::TestWithParam<Degat>
{
protected:
    void SetUp() override
    {
        const QString chemin = folder.path(QStringLiteral("tables/produits.db"));
        QDir().mkpath(folder.path(QStringLiteral("tables")));
        creeProduits(chemin, kFiches);
        endommage(chemin, GetParam());
    }

    TestAppFolder folder;
};

// La fenêtre principale démarre sur une table de fiches endommagée : un seul message, en
// français, qui nomme la table ; la vérification annonce la table à qui proposera de la restaurer.
TEST_P(ProduitsEndommages, LaFenetreLeDitUneFoisSansSArreter)
{
    DialoguesScript script;
    TForm1 f;
    QSignalSpy annonce(&f, SIGNAL(tablesEndommagees(QStringList)));
    f.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return annonce.count() > 0; }, 20000));
    // Les listes se dessinent encore, l'onglet des fiches se montre : rien de plus n'est dit.
    auto* onglets = f.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(onglets, nullptr);
    onglets->setCurrentIndex(2);
    f.repaint();
    QCoreApplication::processEvents();
    onglets->setCurrentIndex(0);
    f.repaint();
    QCoreApplication::processEvents();

    const QStringList textes = erreurs(script);
    ASSERT_EQ(textes.size(), 1) << textes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(textes[0].contains(QLatin1String("produits"))) << textes[0].toStdString();
    // Le texte technique de SQLite n'est jamais seul.
    const bool technique =
        textes[0].contains(QLatin1String("malformed")) || textes[0].contains(QLatin1String("not a database"));
    EXPECT_TRUE(!technique || textes[0].contains(QStringLiteral("endommagé"))) << textes[0].toStdString();
    ASSERT_EQ(annonce.count(), 1);
    EXPECT_EQ(annonce[0][0].toStringList(), QStringList{folder.path(QStringLiteral("tables/produits.db"))});
}

// Vérification après le premier dessin : des tables saines ne disent rien ; une table secondaire
// illisible, qui n'arrête pas le démarrage, est nommée une fois.
TEST(VerificationDesTables, TablesSainesSilencieusesTableSecondaireNommee)
{
    TestAppFolder folder;
    DialoguesScript script;
    {
        TForm1 f;
        QSignalSpy annonce(&f, &TForm1::tablesEndommagees);
        f.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.tablesVerifiees(); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.demarre());
        EXPECT_TRUE(script.appels().isEmpty()) << script.textes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(annonce.count(), 0);
        f.Timer6Timer();
    }
    ecrit(folder.path(QStringLiteral("tables/visuels3.db")), dechets(8192));
    TForm1 f;
    QSignalSpy annonce(&f, &TForm1::tablesEndommagees);
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.tablesVerifiees(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.demarre());
    EXPECT_EQ(erreurs(script), QStringList{QStringLiteral("La table visuels3 est endommagée.")});
    ASSERT_EQ(annonce.count(), 1);
    EXPECT_EQ(annonce[0][0].toStringList(), QStringList{folder.path(QStringLiteral("tables/visuels3.db"))});
}

// Le vrai programme, sur le même dossier : il ne s'arrête pas (avant, « terminate called after
// throwing an instance of 'EngineError' », code 134, à chaque démarrage).
TEST_P(ProduitsEndommages, LeProgrammeNeSArretePas)
{
    // Une seule instance par utilisateur et par nom d'exécutable : une copie renommée pour ce test et
    // ce processus, car d'autres Kalvo et d'autres tests tournent en même temps.
    const QString programme = folder.path(QStringLiteral("Kalvo%1-%2")
                                              .arg(QLatin1String(nomDegat(GetParam())))
                                              .arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVO_EXE), programme));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto lance = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.start(programme, {});
        ASSERT_TRUE(p.waitForStarted());
    };
    QProcess kalvo;
    lance(kalvo);
    // Le démarrage crée d'abord produits2, puis ouvre produits (sur laquelle il peut s'arrêter).
    for (int i = 0; i < 300 && kalvo.state() == QProcess::Running &&
                    !QFile::exists(folder.path(QStringLiteral("tables/produits2.db")));
         ++i)
        QThread::msleep(100);
    // Une seconde instance s'annonce à la première, qui doit avoir passé son premier dessin et
    // la vérification de ses tables.
    QProcess second;
    lance(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Il attend l'utilisateur, message montré ou non : il ne s'arrête pas de lui-même.
    EXPECT_FALSE(kalvo.waitForFinished(1000))
        << "code " << kalvo.exitCode() << ", " << kalvo.readAllStandardError().toStdString();
    kalvo.kill();
    kalvo.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Degats, ProduitsEndommages,
                         ::testing::Values(Degat::CoupeAZero, Degat::CoupeEnDeux, Degat::PagesDuMilieu,
                                           Degat::IndexDuMilieu, Degat::FichesVisibles, Degat::ToutEcrase),
                         [](const ::testing::TestParamInfo<Degat>& info) { return nomDegat(info.param); });

// Dernier filet : une erreur qui échapperait encore à un gestionnaire est montrée, une seule fois
// même répétée, et le programme continue.
TEST(FiletDeLApplication, UneErreurEchappeeEstMontreeUneFoisSansArret)
{
    QProcess aide;
    aide.start(QStringLiteral(KALVO_FILET_AIDE), {});
    ASSERT_TRUE(aide.waitForFinished(30000));
    EXPECT_EQ(aide.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(aide.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(aide.readAllStandardOutput()).trimmed(),
              QStringLiteral("Lecture impossible : la table est endommagée"));
}

// Les échecs courants de SQLite, provoqués pour de vrai : la cause en français, puis le texte du
// moteur entre parenthèses.
struct CasMoteur
{
    const char* nom;
    std::function<void(const QString& dossier)> provoque;
    const char* francais;
    const char* technique;
};

void creeSimple(const QString& chemin)
{
    sqlitesupport::Connection c(chemin, sqlitesupport::OpenMode::Create);
    c.exec(QStringLiteral("CREATE TABLE donnees (a TEXT UNIQUE)"));
    c.exec(QStringLiteral("INSERT INTO donnees VALUES ('x')"));
}

const CasMoteur kCasMoteur[] = {
    {"PageEcrasee",
     [](const QString& d) {
         const QString chemin = d + QStringLiteral("/produits.db");
         creeProduits(chemin, kFiches);
         endommage(chemin, Degat::PagesDuMilieu);
         Table t(chemin);
         t.open();
         for (int i = 0; i < t.recordCount(); ++i)
             t.recordAt(i);
     },
     "la table est endommagée", "database disk image is malformed"},
    {"PasUneTable",
     [](const QString& d) {
         ecrit(d + QStringLiteral("/t.db"), dechets(8192));
         Table(d + QStringLiteral("/t.db")).open();
     },
     "le fichier n'est pas une table ou il est endommagé", "file is not a database"},
    {"DisquePlein",
     [](const QString& d) {
         creeSimple(d + QStringLiteral("/t.db"));
         sqlitesupport::Connection c(d + QStringLiteral("/t.db"), sqlitesupport::OpenMode::ReadWrite);
         c.exec(QStringLiteral("PRAGMA max_page_count = 2"));
         c.exec(QStringLiteral("INSERT INTO donnees SELECT hex(randomblob(3000)) || a FROM donnees"));
     },
     "le disque est plein", "database or disk is full"},
    {"LectureSeule",
     [](const QString& d) {
         creeSimple(d + QStringLiteral("/t.db"));
         sqlitesupport::Connection c(d + QStringLiteral("/t.db"), sqlitesupport::OpenMode::ReadOnly);
         c.exec(QStringLiteral("INSERT INTO donnees VALUES ('y')"));
     },
     "la table ne peut pas être modifiée (fichier ou dossier en lecture seule)",
     "attempt to write a readonly database"},
    {"DossierAbsent",
     [](const QString& d) {
         sqlitesupport::Connection c(d + QStringLiteral("/absent/t.db"), sqlitesupport::OpenMode::Create);
     },
     "le fichier ne peut pas être ouvert (absent, ou dossier inaccessible)", "unable to open database file"},
    {"Verrouillee",
     [](const QString& d) {
         creeSimple(d + QStringLiteral("/t.db"));
         sqlitesupport::Connection autre(d + QStringLiteral("/t.db"), sqlitesupport::OpenMode::ReadWrite);
         autre.exec(QStringLiteral("BEGIN EXCLUSIVE"));
         sqlitesupport::Connection c(d + QStringLiteral("/t.db"), sqlitesupport::OpenMode::ReadWrite);
         c.exec(QStringLiteral("INSERT INTO donnees VALUES ('y')"));
     },
     "la table est verrouillée par un autre programme", "database is locked"},
    {"CleEnDouble",
     [](const QString& d) {
         creeSimple(d + QStringLiteral("/t.db"));
         sqlitesupport::Connection c(d + QStringLiteral("/t.db"), sqlitesupport::OpenMode::ReadWrite);
         c.exec(QStringLiteral("INSERT INTO donnees VALUES ('x')"));
     },
     "cette valeur existe déjà dans la table (clé en double)", "UNIQUE constraint failed"},
};

class MessagesDuMoteur : public ::testing::TestWithParam<CasMoteur>
{
};

TEST_P(MessagesDuMoteur, CauseEnFrancaisPuisTexteTechnique)
{
    TestAppFolder folder;
    QString message;
    try {
        GetParam().provoque(folder.path());
    } catch (const EngineError& e) {
        message = e.message();
    }
    ASSERT_FALSE(message.isEmpty()) << "aucune erreur";
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().francais) + QStringLiteral(" (") +
                                 QString::fromUtf8(GetParam().technique)))
        << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cas, MessagesDuMoteur, ::testing::ValuesIn(kCasMoteur),
                         [](const ::testing::TestParamInfo<CasMoteur>& info) { return info.param.nom; });

// Une table endommagée au démarrage, dont la sauvegarde est saine : sur Oui, elle est restaurée
// depuis celle-ci et ses fiches reviennent.
TEST(VerificationDesTables, TableEndommageeRestaureeDepuisLaSauvegarde)
{
    TestAppFolder folder;
    QDir().mkpath(folder.path(QStringLiteral("tables")));
    QDir().mkpath(folder.path(QStringLiteral("sauvetables")));
    const QString produits = folder.path(QStringLiteral("tables/produits.db"));
    creeProduits(folder.path(QStringLiteral("sauvetables/produits.db")), 20);
    ecrit(produits, dechets(64 * 1024));

    DialoguesScript script;
    script.repond(true);
    TForm1 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.tablesVerifiees(); }, 20000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(script.appels().isEmpty());
    const QStringList textes = script.textes();
    EXPECT_TRUE(textes.contains(QStringLiteral("La table produits a été restaurée.")))
        << textes.join(QLatin1Char('\n')).toStdString();
    bool question = false;
    for (const auto& appel : script.appels())
        question = question ||
                   (appel.genre == DialoguesScript::Genre::Question &&
                    appel.texte.startsWith(QStringLiteral("La table produits est endommagée. La restaurer")));
    EXPECT_TRUE(question);
    ASSERT_TRUE(f.tables().TableProduits.isOpen());
    EXPECT_EQ(f.tables().TableProduits.recordCount(), 21);
    // Le démarrage, arrêté sur la table, est allé au bout une fois celle-ci restaurée.
    EXPECT_TRUE(f.demarre());
    f.Timer6Timer();
}

} // namespace
