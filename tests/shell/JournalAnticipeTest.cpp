// Tables en journal anticipé : ce qui est validé mais encore dans le fichier -wal doit se
// retrouver dans les copies et les lectures, et un journal resté à côté d'un fichier remplacé ou
// supprimé ne doit jamais être rejoué sur le nouveau.
#include "main/shell/Sauvegarde.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QList<FieldDef> kChamps = {{QStringLiteral("Nom"), FieldType::String, 40}};

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

void ajoute(Table& t, int nombre)
{
    Table::Transaction transaction(t);
    for (int i = 0; i < nombre; ++i) {
        t.append();
        t.setValue(QStringLiteral("Nom"), QStringLiteral("fiche %1").arg(i));
        t.post();
    }
    transaction.commit();
}

// Nombre de fiches lues par SQLite nu, sans le moteur ; -1 si le fichier est illisible.
int fichesLuesParSqlite(const QString& chemin)
{
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM donnees", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// Octets 18 et 19 de l'en-tête : 2 en journal anticipé, 1 en journal classique.
int versionEcriture(const QString& chemin)
{
    return octets(chemin).mid(18, 1).isEmpty() ? -1 : int(uchar(octets(chemin).at(18)));
}

class JournalAnticipe : public ::testing::Test
{
protected:
    QString fichier(const QString& nom) const { return app.path(nom); }
    TestAppFolder app;
};

} // namespace

// Une validation reste dans le journal anticipé tant que la table est ouverte ; la fermeture la
// reporte dans le fichier, qui se suffit alors à lui-même.
TEST_F(JournalAnticipe, ValidationDansLeJournalPuisFichierSeulALaFermeture)
{
    const QString chemin = fichier(QStringLiteral("fiches.db"));
    Table t(chemin);
    t.createTable(kChamps, {});
    t.open();
    ajoute(t, 20);
    EXPECT_EQ(versionEcriture(chemin), 2);
    EXPECT_GT(QFileInfo(chemin + QStringLiteral("-wal")).size(), 0);
    // Le fichier seul, copié tel quel, n'a pas encore les fiches : elles sont dans le journal.
    ASSERT_TRUE(QFile::copy(chemin, fichier(QStringLiteral("brut.db"))));
    EXPECT_EQ(fichesLuesParSqlite(fichier(QStringLiteral("brut.db"))), 0);

    t.close();
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral("-shm")));
    QFile::remove(fichier(QStringLiteral("brut.db")));
    ASSERT_TRUE(QFile::copy(chemin, fichier(QStringLiteral("brut.db"))));
    EXPECT_EQ(fichesLuesParSqlite(fichier(QStringLiteral("brut.db"))), 20);
}

// La copie (sauvegarde, restauration, fermeture discrète) prend les fiches encore dans le journal
// d'une table ouverte ailleurs, et c'est un fichier seul en journal classique.
TEST_F(JournalAnticipe, CopieDUneTableOuverteVoitLeJournalEtSeSuffit)
{
    const QString chemin = fichier(QStringLiteral("fiches.db"));
    Table t(chemin);
    t.createTable(kChamps, {});
    t.open();
    ajoute(t, 20);
    ASSERT_GT(QFileInfo(chemin + QStringLiteral("-wal")).size(), 0);

    const QString copie = fichier(QStringLiteral("copie.db"));
    sqlitesupport::copieTable(chemin, copie);
    EXPECT_EQ(versionEcriture(copie), 1);
    EXPECT_EQ(Sauvegardes::raisonEndommagement(copie), QString());
    EXPECT_EQ(fichesLuesParSqlite(copie), 20);
    for (const QString& suffixe : sqlitesupport::suffixesAnnexes())
        EXPECT_FALSE(QFileInfo::exists(copie + suffixe)) << suffixe.toStdString();

    // Sauvegarde complète du dossier tables pendant que la table reste ouverte.
    QDir().mkpath(fichier(QStringLiteral("tables")));
    Table ouverte(fichier(QStringLiteral("tables/produits.db")));
    ouverte.createTable(kChamps, {});
    ouverte.open();
    ajoute(ouverte, 7);
    Sauvegardes::Sauvegarde sauvegarde(app.path());
    sauvegarde.InitialiseCheminSauvegarde();
    sauvegarde.SauvegardeTables({});
    const QString sauvee = sauvegarde.dossierSauvetables() + QStringLiteral("/produits.db");
    EXPECT_EQ(fichesLuesParSqlite(sauvee), 7);
    EXPECT_FALSE(QFileInfo::exists(sauvee + QStringLiteral("-wal")));
}

// Lectures seules (requêtes, vérification) sur une table en journal anticipé : avec des fiches
// encore dans le journal d'une autre connexion, puis la table fermée partout.
TEST_F(JournalAnticipe, LecturesSeulesVoientLeJournal)
{
    const QString chemin = fichier(QStringLiteral("fiches.db"));
    {
        Table t(chemin);
        t.createTable(kChamps, {});
        t.open();
        ajoute(t, 12);
        ASSERT_GT(QFileInfo(chemin + QStringLiteral("-wal")).size(), 0);
        Table requete(chemin);
        requete.setReadOnly(true);
        requete.open();
        EXPECT_EQ(requete.recordCount(), 12);
        EXPECT_EQ(Sauvegardes::raisonEndommagement(chemin), QString());
        // Une validation faite ensuite est vue par la requête à sa prochaine relecture.
        ajoute(t, 1);
        requete.setFilter(QStringLiteral("Nom = 'fiche 0'"));
        requete.setFiltered(true);
        EXPECT_EQ(requete.recordCount(), 2);
    }
    // La dernière connexion fermée, qui a écrit, rend le fichier au journal ordinaire.
    EXPECT_EQ(versionEcriture(chemin), 1);
    for (const QString& suffixe : sqlitesupport::suffixesAnnexes())
        EXPECT_FALSE(QFileInfo::exists(chemin + suffixe)) << suffixe.toStdString();
    // Un fichier resté en journal anticipé, fermé partout, se lit encore en lecture seule.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(versionEcriture(chemin), 2);
    Table requete(chemin);
    requete.setReadOnly(true);
    requete.open();
    EXPECT_EQ(requete.recordCount(), 13);
    EXPECT_EQ(Sauvegardes::raisonEndommagement(chemin), QString());
}

// Un programme arrêté net laisse son journal anticipé à côté de la table. Le fichier remplacé
// (création, suppression puis création, restauration d'une copie) ne doit pas le rejouer.
TEST_F(JournalAnticipe, JournalResteApresUnArretNetNestPasRejoueSurLeNouveauFichier)
{
    const QString modele = fichier(QStringLiteral("modele.db"));
    {
        Table m(modele);
        m.createTable(kChamps, {});
        m.open();
        ajoute(m, 3);
    }
    const struct
    {
        const char* nom;
        std::function<void(Table&)> remplace;
        int fichesAttendues;
    } cas[] = {
        {"création par-dessus", [](Table& t) { t.createTable(kChamps, {}); }, 0},
        {"suppression puis création",
         [](Table& t) {
             t.deleteTable();
             t.createTable(kChamps, {});
         },
         0},
        {"restauration d'une copie",
         [&](Table& t) { Sauvegardes::Sauvegarde(app.path()).RemplaceFichierTable(t.filePath(), modele); },
         3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = fichier(QStringLiteral("fiches.db"));
        Table t(chemin);
        t.createTable(kChamps, {});
        t.open();
        ajoute(t, 50);
        // Arrêt net simulé : le journal tel qu'il est pendant que la table est ouverte.
        const QByteArray journal = octets(chemin + QStringLiteral("-wal"));
        ASSERT_FALSE(journal.isEmpty());
        t.close();
        ecrit(chemin + QStringLiteral("-wal"), journal);

        c.remplace(t);
        EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral("-wal")));
        t.open();
        EXPECT_EQ(t.recordCount(), c.fichesAttendues);
        EXPECT_EQ(Sauvegardes::raisonEndommagement(chemin), QString());
        t.close();
    }
}
