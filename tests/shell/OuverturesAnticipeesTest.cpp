// Tables ouvertes d'avance pour le démarrage : Table::open reprend la connexion prête, mais un
// fichier remplacé depuis, ou qui ne s'ouvre pas, est ouvert comme d'habitude, avec ses erreurs.
#include "main/shell/OuverturesAnticipees.h"

#include "main/shell/Table.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every Table passed here gets the same relative file "tables/liste", so a second call replaces
// the file made by the first. The only difference between calls is the name of the single string
// field.
void creeTable(Table& table, const QString& champ)
{
    table.setTableName(QStringLiteral("tables/liste"));
    QDir().mkpath(QStringLiteral("tables"));
    table.createTable({{champ, FieldType::String, 20}}, {});
}

// Gives the EngineError message from open, or an empty string when open succeeds; any other
// exception propagates.
QString messageOuverture(Table& table)
{
    try {
        table.open();
    } catch (const EngineError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(OuverturesAnticipeesTest, LaTableReprendLaConnexionPreteUneSeuleFois)
{
    TestAppFolder dossier;
    Table ecriture;
    creeTable(ecriture, QStringLiteral("Nom"));
    ecriture.open();
    ajouteEnregistrement(ecriture, {{QStringLiteral("Nom"), QStringLiteral("sucre")}});
    ecriture.close();

    const QString absente = dossier.path(QStringLiteral("tables/absente.db"));
    // The second constructor argument takes 0 and then 2. Each round lists one real file and one
    // path that does not exist.
    for (const int fils : {0, 2}) {
        OuverturesAnticipees ouvertures({ecriture.filePath(), absente}, fils);
        Table table;
        table.setTableName(QStringLiteral("tables/liste"));
        table.open();
        EXPECT_EQ(table.text(QStringLiteral("Nom")), QStringLiteral("sucre"));
        // After the table has opened, reprend answers false, so a prepared connection is handed
        // over once at most. The absent file never yields one.
        EXPECT_FALSE(OuverturesAnticipees::reprend(ecriture.filePath())) << fils;
        EXPECT_FALSE(OuverturesAnticipees::reprend(absente)) << fils;
    }
    // Once the OuverturesAnticipees is gone, nothing is left to take over.
    EXPECT_FALSE(OuverturesAnticipees::reprend(ecriture.filePath()));
}

TEST(OuverturesAnticipeesTest, UnFichierRemplaceDepuisEstOuvertDeNouveau)
{
    TestAppFolder dossier;
    Table ancienne;
    creeTable(ancienne, QStringLiteral("Ancien"));
    // The connection is prepared while the file still has the field Ancien.
    OuverturesAnticipees ouvertures({ancienne.filePath()}, 0);
    Table nouvelle;
    // The same path is then recreated with only the field Nouveau. Opening must read the new file,
    // not reuse the prepared connection.
    creeTable(nouvelle, QStringLiteral("Nouveau"));

    Table table;
    table.setTableName(QStringLiteral("tables/liste"));
    table.open();
    EXPECT_TRUE(table.hasField(QStringLiteral("Nouveau")));
    EXPECT_FALSE(table.hasField(QStringLiteral("Ancien")));
}

TEST(OuverturesAnticipeesTest, UnFichierIlisibleDonneLaMemeErreurQueSansOuvertureAnticipee)
{
    TestAppFolder dossier;
    QDir().mkpath(QStringLiteral("tables"));
    QFile fichier(QStringLiteral("tables/liste.db"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' give a file that SQLite cannot open as a database.
    fichier.write(QByteArray(8192, 'x'));
    fichier.close();

    Table table;
    table.setTableName(QStringLiteral("tables/liste"));
    const QString sans = messageOuverture(table);
    ASSERT_FALSE(sans.isEmpty());
    OuverturesAnticipees ouvertures({table.filePath()}, 0);
    // The message with a prepared opening must equal the message from a plain open of the same
    // file.
    EXPECT_EQ(messageOuverture(table), sans);
    EXPECT_FALSE(table.isOpen());
}
