/*
 * Exercises the Table engine through a gtest fixture that creates a fresh SQLite-backed table
 * before each test, in its own application folder, with seven field types and four index
 * definitions. Tests drive the public cursor API (first/next/eof, edit/post/cancel, locate,
 * filters, index switching) and compare the visible rows through the names() helper, which walks
 * the whole current order. Several tests open a second Table or a raw sqlite3 connection on the
 * same file to check that counts, cursors and models pick up writes made elsewhere. Error paths
 * are all expected to throw EngineError: malformed filters, bad values, duplicate keys, and locked
 * or damaged files.
 */
#include "main/shell/Table.h"

#include "main/shell/DataSource.h"
#include "main/shell/FilterExpression.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

// Field list shared by the fixture and the structure test, which expects fields() read back from
// the file to equal it exactly, sizes included. The size 20 on NomProduit is what truncates the
// long name in the round-trip test.
QList<FieldDef> sheetFields()
{
    return {
        {QStringLiteral("NomProduit"), FieldType::String, 20},
        {QStringLiteral("NumOrdre"), FieldType::AutoIncrement},
        {QStringLiteral("Interet"), FieldType::Integer},
        {QStringLiteral("DateLimite"), FieldType::Date},
        {QStringLiteral("PrixEuro"), FieldType::Currency},
        {QStringLiteral("Remarques"), FieldType::Memo, 240},
        {QStringLiteral("ImageGencod"), FieldType::Graphic},
    };
}

// The order test shows how these flags behave. The unnamed entry, the primary key, sorts
// NomProduit with case counted. IdxNomProduit ignores case. idxInteret and idxNumOrdre sort in
// descending order.
QList<IndexDef> sheetIndexes()
{
    return {
        {QString(), {QStringLiteral("NomProduit")}, true, false, false},
        {QStringLiteral("IdxNomProduit"), {QStringLiteral("NomProduit")}, false, true, false},
        {QStringLiteral("idxInteret"), {QStringLiteral("Interet")}, false, false, true},
        {QStringLiteral("idxNumOrdre"), {QStringLiteral("NumOrdre")}, false, false, true},
    };
}

// TestAppFolder is declared before table, so it is constructed first and destroyed last. The
// filePath expectations show that relative table names resolve under folder.path().
class MoteurDeTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name has no extension; the structure test checks that the default table type adds
        // .db.
        table.setTableName(QStringLiteral("tables/fiches"));
        // The subdirectory has to exist before createTable writes the file into it.
        QDir().mkpath(QStringLiteral("tables"));
        table.createTable(sheetFields(), sheetIndexes());
        // Every test starts with the table open and empty.
        table.open();
    }

    // Appends one record through the shared ajouteEnregistrement helper. An empty date becomes a
    // null QVariant rather than an empty string, which is what lets the filter DateLimite = ''
    // select the rows added without a date.
    void add(const QString& name, int interet = 0, const QString& date = {}, double prix = 0)
    {
        ajouteEnregistrement(table, {{Champs::NomProduit, name},
                                     {Champs::Interet, interet},
                                     {Champs::DateLimite, date.isEmpty() ? QVariant() : QVariant(date)},
                                     {Champs::PrixEuro, prix}});
    }

    // Reads NomProduit from every row in the current index and filter order. It moves the cursor
    // and leaves it at eof, so a test that needs a particular current record must reposition after
    // calling it.
    QStringList names()
    {
        QStringList result;
        for (table.first(); !table.eof(); table.next())
            result << table.text(QStringLiteral("NomProduit"));
        return result;
    }

    TestAppFolder folder;
    Table table;
};

// Closing first ensures the structure is read back from the file, not from the definitions given
// to createTable. The dBase table is never created; only its path mapping is checked. The
// backslash separator becomes '/', and the table type selects the .dbf extension.
TEST_F(MoteurDeTables, StructureRelueDuFichierEgaleALaDefinition)
{
    table.close();
    EXPECT_TRUE(table.exists());
    EXPECT_EQ(table.filePath(), folder.path(QStringLiteral("tables/fiches.db")));
    EXPECT_EQ(table.fields(), sheetFields());
    EXPECT_EQ(table.indexes(), sheetIndexes());
    Table dbase(QStringLiteral("tables\\liens"));
    dbase.setTableType(TableType::DBase);
    EXPECT_EQ(dbase.filePath(), folder.path(QStringLiteral("tables/liens.dbf")));
}

TEST_F(MoteurDeTables, SeptTypesAllerRetourAvecConversionsEtTailles)
{
    const QByteArray picture("\x89PNG\r\n\x00\x01", 8);
    table.append();
    // Field names match regardless of case. The 32-character name is cut to the declared size of
    // 20, as the check after reopening shows.
    table.setValue(QStringLiteral("nomproduit"), QStringLiteral("Un nom bien trop long pour vingt"));
    // Values arrive as French-formatted text and are converted by field type: '12' becomes an
    // integer, dd/MM/yyyy becomes a date, and a decimal comma becomes a currency value.
    table.setValue(QStringLiteral("INTERET"), QStringLiteral("12"));
    table.setValue(QStringLiteral("DateLimite"), QStringLiteral("31/01/2027"));
    table.setValue(QStringLiteral("PrixEuro"), QStringLiteral("12,5"));
    // These 600 characters exceed the Memo size of 240, yet all 600 come back, so only the String
    // field is truncated.
    table.setValue(QStringLiteral("Remarques"), QString(600, QLatin1Char('r')));
    // The byte array holds a zero byte, so an exact match after reopening shows that Graphic data
    // is kept as binary rather than as text.
    table.setValue(QStringLiteral("ImageGencod"), picture);
    table.post();
    // Close and reopen so that every value is read from the file; the reopened cursor sits on the
    // single record.
    table.close();
    table.open();
    EXPECT_EQ(table.value(QStringLiteral("NomProduit")).toString(), QStringLiteral("Un nom bien trop lon"));
    // The first auto-incremented value is 1.
    EXPECT_EQ(table.value(QStringLiteral("NumOrdre")).toInt(), 1);
    EXPECT_EQ(table.value(QStringLiteral("Interet")).toInt(), 12);
    EXPECT_EQ(table.value(QStringLiteral("DateLimite")).toDate(), QDate(2027, 1, 31));
    EXPECT_EQ(table.text(QStringLiteral("DateLimite")), QStringLiteral("31/01/2027"));
    EXPECT_DOUBLE_EQ(table.value(QStringLiteral("PrixEuro")).toDouble(), 12.5);
    // Currency text is rendered with a decimal comma and two decimals, so 12.5 reads as 12,50.
    EXPECT_EQ(table.text(QStringLiteral("PrixEuro")), QStringLiteral("12,50"));
    EXPECT_EQ(table.value(QStringLiteral("Remarques")).toString().size(), 600);
    EXPECT_EQ(table.value(QStringLiteral("ImageGencod")).toByteArray(), picture);

    table.edit();
    // An empty string stores null rather than zero, while whitespace-only text is kept as typed in
    // a String field.
    table.setValue(QStringLiteral("Interet"), QString());
    table.setValue(QStringLiteral("NomProduit"), QStringLiteral("  "));
    table.post();
    EXPECT_TRUE(table.isNull(QStringLiteral("Interet")));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("  "));

    table.edit();
    // Each bad value must throw at setValue, before post. NumOrdre rejects even a well-formed
    // number because it is auto-incremented.
    for (const auto& [field, bad] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Interet", "douze"}, {"DateLimite", "31/02/2027"}, {"PrixEuro", "abc"}, {"NumOrdre", "5"}}) {
        EXPECT_THROW(table.setValue(QString::fromLatin1(field), QString::fromLatin1(bad)), EngineError)
            << field;
    }
    EXPECT_THROW(table.value(QStringLiteral("Inconnu")), EngineError);
    table.cancel();
}

TEST_F(MoteurDeTables, OrdresDIndexSansCasseAccentsEtDecroissants)
{
    add(QStringLiteral("banane"), 3);
    add(QStringLiteral("Ananas"), 1);
    add(QStringLiteral("école"), 5);
    add(QStringLiteral("Citron"), 3);
    add(QStringLiteral("ÉCOLE"), 2);

    // The primary key compares code points. Uppercase ASCII comes before lowercase, and É (U+00C9)
    // sorts after every ASCII letter but before é (U+00E9).
    EXPECT_EQ(names(),
              strings({"Ananas", "Citron", "banane", "ÉCOLE", "école"})); // clé primaire : casse comptée
    table.setIndexName(QStringLiteral("idxNomProduit"));                  // nom sans égard à la casse
    const QStringList ci = names();
    // Ignoring case puts banane between Ananas and Citron. The two école spellings differ only by
    // case, so they only have to come last, in either order.
    EXPECT_EQ(ci.mid(0, 3), strings({"Ananas", "banane", "Citron"}));
    EXPECT_EQ(QSet<QString>(ci.begin() + 3, ci.end()),
              (QSet<QString>{QStringLiteral("école"), QStringLiteral("ÉCOLE")}));
    // Index names also match regardless of case. Descending by Interet gives école (5), then
    // banane and Citron tied at 3, then ÉCOLE (2) and Ananas (1).
    table.setIndexName(QStringLiteral("IDXINTERET"));
    EXPECT_EQ(names(), strings({"école", "banane", "Citron", "ÉCOLE", "Ananas"})); // ex æquo : ordre d'ajout
    table.setIndexName(QStringLiteral("idxNumOrdre"));
    // idxNumOrdre is descending, so ÉCOLE, added fifth with NumOrdre 5, comes first.
    EXPECT_EQ(names().first(), QStringLiteral("ÉCOLE"));
    EXPECT_THROW(table.setIndexName(QStringLiteral("idxAbsent")), EngineError);
    // An empty index name returns to primary-key order.
    table.setIndexName(QString());
    EXPECT_EQ(names().first(), QStringLiteral("Ananas"));
}

TEST_F(MoteurDeTables, NavigationEtTestsDeFin)
{
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.isEmpty());
    add(QStringLiteral("a"));
    EXPECT_FALSE(table.eof()); // la fiche ajoutée devient courante
    add(QStringLiteral("b"));
    table.first();
    // Right after first(), both bof and a readable record hold.
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("b"));
    EXPECT_FALSE(table.eof());
    // Moving past the last record sets eof but leaves the cursor on that record, so its fields
    // still read as b.
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("b"));
    EXPECT_EQ(table.recordCount(), 2);
    // recNo counts from 0.
    table.moveTo(0);
    EXPECT_EQ(table.recNo(), 0);
}

TEST_F(MoteurDeTables, FiltresDeToutesFormesValeursTraiteesCommeDonnees)
{
    add(QStringLiteral("L'été"), 2, QStringLiteral("01/01/2027"), 10.5);
    add(QStringLiteral("Rayon fruits"), 4, QStringLiteral("15/03/2027"), 3);
    add(QStringLiteral("rayon Frais"), 6, {}, 7.25);
    add(QStringLiteral("A*B"), 8, QStringLiteral("10/10/2026"));
    add(QStringLiteral("AxB"), 1);
    add(QStringLiteral("50%_x"), 3);

    // One filter, whether it ignores case, and the names expected in primary-key order.
    struct Case
    {
        const char* filter;
        bool caseInsensitive;
        std::initializer_list<const char*> expected;
    };
    // Inside quotes, '' is one quote. A trailing * matches any suffix, but an inner * is literal,
    // since 'A*B' finds only A*B. % and _ match only themselves, so '5_%_x' finds nothing.
    // Numbers, dates and currency are quoted text compared by type: '1/1/2027' is read as a date
    // and '7,2' as 7.2. Field names and the keyword and may be written in any case.
    const Case cases[] = {
        {"NomProduit = 'L''été'", false, {"L'été"}},
        {"NomProduit = 'A*B'", false, {"A*B"}},
        {"NomProduit = 'A*'", false, {"A*B", "AxB"}},
        {"NomProduit = '50%*'", false, {"50%_x"}},
        {"NomProduit = '5_%_x'", false, {}},
        {"NomProduit = 'Rayon *'", false, {"Rayon fruits"}},
        {"NomProduit = 'Rayon *'", true, {"Rayon fruits", "rayon Frais"}},
        {"NomProduit = 'l''ÉTÉ'", true, {"L'été"}},
        {"Interet > '3' and Interet < '8'", false, {"Rayon fruits", "rayon Frais"}},
        {"interet<'2'", false, {"AxB"}},
        {"DateLimite < '01/02/2027'", false, {"A*B", "L'été"}},
        {"DateLimite > '1/1/2027'", false, {"Rayon fruits"}},
        {"PrixEuro > '7,2' AND PrixEuro < '10,6'", false, {"L'été", "rayon Frais"}},
        {"NomProduit <> 'AxB' and Interet = '1'", false, {}},
        {"DateLimite = ''", false, {"50%_x", "AxB", "rayon Frais"}},
        {"", false, {"50%_x", "A*B", "AxB", "L'été", "Rayon fruits", "rayon Frais"}},
    };
    for (const Case& c : cases) {
        table.setFilterCaseInsensitive(c.caseInsensitive);
        table.setFilter(QString::fromUtf8(c.filter));
        // The filter text is only checked when filtering is switched on; the bad-filter loop below
        // expects the throw from setFiltered, not from setFilter.
        table.setFiltered(true);
        EXPECT_EQ(names(), strings(c.expected)) << c.filter;
        EXPECT_EQ(table.recordCount(), int(c.expected.size())) << c.filter;
        // Switching filtering off before the next case brings back all six rows.
        table.setFiltered(false);
    }
    EXPECT_EQ(table.recordCount(), 6);
    // Une valeur venue de l'utilisateur, citée par le moteur, reste une donnée.
    table.setFilter(QStringLiteral("NomProduit = ") +
                    FilterExpression::quote(QStringLiteral("x' or '1'='1")));
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), 0);
    table.setFiltered(false);

    // Each of these must throw: an unknown field, an unclosed quote, an unknown operator, an
    // unquoted value, a non-numeric integer, the keyword or, and an impossible date.
    for (const char* bad :
         {"Absent = 'x'", "NomProduit = 'x", "NomProduit ~ 'x'", "NomProduit = x", "Interet = 'deux'",
          "NomProduit = 'a' or Interet = '1'", "DateLimite < '32/01/2027'"}) {
        table.setFilter(QString::fromUtf8(bad));
        EXPECT_THROW(table.setFiltered(true), EngineError) << bad;
        table.setFiltered(false);
    }
}

TEST_F(MoteurDeTables, LocateSansCasseEtClePartielle)
{
    add(QStringLiteral("Ananas"));
    add(QStringLiteral("Élan vital"));
    add(QStringLiteral("Dupont Jean"));
    table.first();
    // By default locate compares exactly, so a lowercase é does not match É.
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("élan vital")));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Ananas")); // échec : on ne bouge pas
    EXPECT_TRUE(
        table.locate(QStringLiteral("nomproduit"), QStringLiteral("élan VITAL"), {.caseInsensitive = true}));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Élan vital"));
    // partialKey matches a prefix, so Dupont finds Dupont Jean. Lowercase dupont still fails
    // unless caseInsensitive is also set.
    EXPECT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("Dupont"), {.partialKey = true}));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Dupont Jean"));
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("dupont"), {.partialKey = true}));
    // Both options are set, so DUP matches. A % in the key is taken literally, so 'Dupont Jean%'
    // finds nothing.
    EXPECT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("DUP"), {true, true}));
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("Dupont Jean%"), {true, true}));
}

TEST_F(MoteurDeTables, EditionInsertionValidationAnnulationSuppressionEtCleEnDouble)
{
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    add(QStringLiteral("c"));

    // Inserting b again violates the primary key on NomProduit.
    table.insert();
    table.setValue(QStringLiteral("NomProduit"), QStringLiteral("b"));
    EXPECT_THROW(table.post(), EngineError);
    EXPECT_EQ(table.state(), Table::State::Insert); // la saisie reste à corriger
    table.remove();                                 // supprimer pendant l'insertion l'annule
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(table.recordCount(), 3);

    // Order follows the primary key, so after b is renamed z, the names come back a, c, z.
    table.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
    table.edit();
    table.setValue(QStringLiteral("Interet"), 9);
    table.cancel();
    EXPECT_TRUE(table.isNull(QStringLiteral("Interet")) ||
                table.value(QStringLiteral("Interet")).toInt() == 0);
    table.edit();
    table.setValue(QStringLiteral("NomProduit"), QStringLiteral("z"));
    table.next(); // quitter l'enregistrement valide la saisie
    EXPECT_EQ(names(), strings({"a", "c", "z"}));

    // Removing c moves to z, the next record. Removing z, now the last, falls back to a.
    table.locate(QStringLiteral("NomProduit"), QStringLiteral("c"));
    table.remove();
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("z")); // le suivant devient courant
    table.remove();
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("a"));
    EXPECT_EQ(table.recordCount(), 1);

    table.close();
    table.open();
    table.edit(); // sur une table vide, edit commence une insertion
    table.first();
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(MoteurDeTables, AutoIncrementNeRedonneJamaisUneValeur)
{
    // Deleting c (NumOrdre 3) and adding d gives 4, not 3. After emptyTable and a reopen, e still
    // gets 5, so the counter survives both emptying and reopening.
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    add(QStringLiteral("c"));
    table.last();
    table.remove();
    add(QStringLiteral("d"));
    EXPECT_EQ(table.value(QStringLiteral("NumOrdre")).toInt(), 4);
    table.emptyTable();
    EXPECT_EQ(table.recordCount(), 0);
    table.close();
    table.open();
    add(QStringLiteral("e"));
    EXPECT_EQ(table.value(QStringLiteral("NumOrdre")).toInt(), 5);
}

TEST_F(MoteurDeTables, CopiesGroupeesToutOuRien)
{
    add(QStringLiteral("a"), 1);
    add(QStringLiteral("b"), 2);
    add(QStringLiteral("c"), 3);
    // The copy lacks ImageGencod and keeps only the primary-key index, so batchMove has to handle
    // a destination with fewer fields.
    Table copy(QStringLiteral("tables/copie"));
    QList<FieldDef> fewer = sheetFields();
    fewer.removeLast();
    copy.createTable(fewer, {sheetIndexes().first()});

    table.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
    // Count 1 copies just the current record, b. The return value is the number of records copied,
    // and the destination is left closed.
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::Append, 1), 1);
    EXPECT_FALSE(copy.isOpen());
    // Un doublon refuse toute la copie : rien n'est ajouté.
    EXPECT_THROW(Table::batchMove(table, copy, BatchMode::Append, 0), EngineError);
    copy.open();
    EXPECT_EQ(copy.recordCount(), 1);

    table.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
    table.edit();
    table.setValue(QStringLiteral("Interet"), 20);
    table.post();
    // Count 0 copies the whole source, 3 rows, even though the cursor is on b. AppendUpdate
    // replaces the existing b instead of failing on it.
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::AppendUpdate, 0), 3);
    EXPECT_EQ(copy.recordCount(), 3);
    copy.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
    EXPECT_EQ(copy.value(QStringLiteral("Interet")).toInt(), 20);
    // b was the copy's first row, so it got NumOrdre 1 there, while its source NumOrdre is 2. The
    // update kept the copy's own value.
    EXPECT_EQ(copy.value(QStringLiteral("NumOrdre")).toInt(), 1); // remplacé sur place

    table.first();
    table.next();
    // With the cursor on b, count 5 copies only b and c, capped at the rows remaining.
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::AppendUpdate, 5), 2); // du courant à la fin
    table.emptyTable();
    // An empty source copies nothing and returns 0 without an error.
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::Append, 1), 0);
}

TEST_F(MoteurDeTables, SommesEtRechercheParContenu)
{
    add(QStringLiteral("Café moulu 100%"), 1, QStringLiteral("01/01/2027"), 2.5);
    add(QStringLiteral("cafetière"), 2, QStringLiteral("01/06/2027"), 30);
    add(QStringLiteral("thé_vert"), 3, {}, 4.25);
    // 2.5 + 30 + 4.25 = 36.75.
    EXPECT_DOUBLE_EQ(table.sum(QStringLiteral("PrixEuro")).toDouble(), 36.75);
    EXPECT_DOUBLE_EQ(
        table.sum(QStringLiteral("prixeuro"), QStringLiteral("DateLimite > '01/02/2027'")).toDouble(), 30.0);
    // No row matches, and the sum is null rather than 0.
    EXPECT_TRUE(table.sum(QStringLiteral("PrixEuro"), QStringLiteral("Interet > '5'")).isNull());
    table.close();
    // sum also works on a closed table; Interet < 3 keeps 2.5 and 30, for 32.5.
    EXPECT_DOUBLE_EQ(table.sum(QStringLiteral("PrixEuro"), QStringLiteral("Interet < '3'")).toDouble(), 32.5);

    Table query(QStringLiteral("tables/fiches"));
    // A read-only table for the contains search; the final check expects append to throw on it.
    query.setReadOnly(true);
    query.open();
    // Matching ignores case, but é and è stay distinct, so CAFÉ finds only Café moulu. % and _ are
    // literal characters, and an empty text keeps all three rows.
    const std::pair<QString, int> searches[] = {
        {QStringLiteral("CAF"), 2},
        {QStringLiteral("é"), 2},
        {QStringLiteral("CAFÉ"), 1},
        {QStringLiteral("%"), 1},
        {QStringLiteral("_"), 1},
        {QStringLiteral("'"), 0},
        {QString(), 3},
    };
    for (const auto& [text, count] : searches) {
        query.setContainsSearch(QStringLiteral("NomProduit"), text);
        EXPECT_EQ(query.recordCount(), count) << text.toStdString();
    }
    EXPECT_THROW(query.append(), EngineError);
}

// La recherche par contenu trouve exactement les noms dont les majuscules de QString
// contiennent les majuscules du texte cherché : accents, ligatures, lettres qui changent de
// longueur, caractères hors du plan de base, octets invalides.
TEST_F(MoteurDeTables, RechercheParContenuCommeLesMajusculesDeQString)
{
    // Stored through add in primary-key order, so names() later returns them in code-point order.
    const QStringList noms = {
        QStringLiteral("Café moulu"),   QStringLiteral("CAFÉ SOLUBLE"), QStringLiteral("cafe noir"),
        QStringLiteral("Crème brûlée"), QStringLiteral("Œufs frais"),   QStringLiteral("œuvre"),
        QStringLiteral("Straße"),       QStringLiteral("STRASSE"),      QStringLiteral("ﬁlet de sole"),
        QStringLiteral("FIlet mignon"), QStringLiteral("ŉ apostrophe"), QStringLiteral("Ǆemal"),
        QStringLiteral("ǆ minuscule"),  QStringLiteral("ΐ grec"),       QStringLiteral("σοφός"),
        QStringLiteral("ΣΟΦΟΣ"),        QStringLiteral("İstanbul"),     QStringLiteral("istanbul"),
        QStringLiteral("ı sans point"), QStringLiteral("𐐨 deseret"),    QStringLiteral("🍫 chocolat"),
        QStringLiteral("\uFEFFmarque"), QStringLiteral("ÿ tréma"),      QStringLiteral("µ micro"),
        QStringLiteral("ǰ caron"),      QStringLiteral("100 % pur"),    QStringLiteral("a_b"),
    };
    for (const QString& nom : noms)
        add(nom);
    // Octets qui ne forment pas de l'UTF-8 : écrits tels quels, comme par un autre programme.
    sqlite3* db = sqlitesupport::openConnection(table.filePath(), sqlitesupport::OpenMode::ReadWrite);
    // CAST of a blob literal AS TEXT stores these bytes unchanged as text.
    for (const char* octets : {"X'43C3A9C3'", "X'E9746520C3A9'", "X'F09F8D'", "X'C0AF73'", "X'EDA080C3A9'"})
        ASSERT_EQ(sqlite3_exec(db,
                               QStringLiteral("INSERT INTO donnees (NomProduit) VALUES (CAST(%1 AS TEXT))")
                                   .arg(QLatin1String(octets))
                                   .toUtf8()
                                   .constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
    sqlite3_close(db);
    table.close();
    // Reopen so the engine sees the rows inserted behind its back.
    table.open();
    const QStringList tous = names();
    // Every row must come back, whether or not its bytes are valid UTF-8.
    ASSERT_EQ(tous.size(), noms.size() + 5);

    const QStringList cherches = {
        QStringLiteral("café"), QStringLiteral("É"),      QStringLiteral("e"),      QStringLiteral("œ"),
        QStringLiteral("OE"),   QStringLiteral("ß"),      QStringLiteral("ss"),     QStringLiteral("sse"),
        QStringLiteral("ﬁ"),    QStringLiteral("fi"),     QStringLiteral("ʼn"),     QStringLiteral("ǅ"),
        QStringLiteral("dž"),   QStringLiteral("ΐ"),      QStringLiteral("ς"),      QStringLiteral("σ"),
        QStringLiteral("i"),    QStringLiteral("İ"),      QStringLiteral("ı"),      QStringLiteral("𐐀"),
        QStringLiteral("🍫"),    QStringLiteral("\uFEFF"), QStringLiteral("Ÿ"),      QStringLiteral("μ"),
        QStringLiteral("Μ"),    QStringLiteral("J̌"),      QStringLiteral("\uFFFD"), QStringLiteral("%"),
        QStringLiteral("_"),    QStringLiteral("ÉTÉ"),    QStringLiteral("té"),     QStringLiteral("s"),
    };
    // The expected rows come from QString::toUpper on both sides, so the engine must reproduce
    // that mapping exactly, including mappings that change length, such as ß to SS.
    for (const QString& cherche : cherches) {
        QStringList attendus;
        for (const QString& nom : tous)
            if (nom.toUpper().contains(cherche.toUpper()))
                attendus << nom;
        table.setContainsSearch(QStringLiteral("NomProduit"), cherche);
        EXPECT_EQ(names(), attendus) << cherche.toStdString();
        EXPECT_EQ(table.recordCount(), attendus.size()) << cherche.toStdString();
    }
    // Quelques cas écrits en clair, pour que la règle ne se réduise pas à elle-même.
    const std::pair<QString, int> comptes[] = {
        {QStringLiteral("ß"), 2},
        {QStringLiteral("ﬁ"), 2},
        {QStringLiteral("œ"), 2},
        {QStringLiteral("ς"), 2},
    };
    for (const auto& [cherche, nombre] : comptes) {
        table.setContainsSearch(QStringLiteral("NomProduit"), cherche);
        EXPECT_EQ(table.recordCount(), nombre) << cherche.toStdString();
    }
}

TEST_F(MoteurDeTables, ColonneAjouteeGardeLesLignesEtTransactionAnnulee)
{
    add(QStringLiteral("a"), 1);
    // Adding a column keeps the existing row and appends the new field at the end of fields().
    table.addTextColumn(QStringLiteral("Identif"), 50);
    EXPECT_EQ(table.fields().last(), (FieldDef{QStringLiteral("Identif"), FieldType::String, 50}));
    EXPECT_EQ(table.recordCount(), 1);
    table.edit();
    table.setValue(QStringLiteral("identif"), QStringLiteral("x"));
    table.post();
    {
        // A Transaction destroyed without commit rolls back, so both adds vanish and the count
        // stays at 1.
        Table::Transaction transaction(table);
        add(QStringLiteral("b"));
        add(QStringLiteral("c"));
    }
    EXPECT_EQ(table.recordCount(), 1);
    {
        Table::Transaction transaction(table);
        add(QStringLiteral("b"));
        transaction.commit();
    }
    EXPECT_EQ(table.recordCount(), 2);
}

// Plus de lignes qu'une fenêtre de lecture : le curseur garde ses positions quel que soit l'ordre,
// après un changement d'ordre, un déplacement, une recherche par valeur, un ajout ou un filtre.
TEST_F(MoteurDeTables, PositionsJustesAuDelaDesLignesDejaLues)
{
    // The positions checked below sit on either side of 512 and 1024.
    constexpr int kLignes = 1500;
    {
        Table::Transaction transaction(table);
        for (int i = 0; i < kLignes; ++i)
            add(QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0')), (i * 7) % 10);
        transaction.commit();
    }
    // Ordre attendu de l'index idxInteret (descendant), rowid ensuite.
    QStringList parInteret;
    // Descending interest, with ties in insertion order, which is the order idxInteret is expected
    // to give.
    for (int interet = 9; interet >= 0; --interet)
        for (int i = 0; i < kLignes; ++i)
            if ((i * 7) % 10 == interet)
                parInteret << QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));

    table.moveTo(1200);
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("n1200"));
    // Changing the index keeps the current record, and recNo becomes its position in the new
    // order.
    table.setIndexName(QStringLiteral("idxInteret"));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("n1200"));
    EXPECT_EQ(table.recordCount(), kLignes);
    EXPECT_EQ(table.recNo(), parInteret.indexOf(QStringLiteral("n1200")));
    EXPECT_EQ(table.recordAt(1499).value(0).toString(), parInteret[1499]);
    // The column list {0, 2} selects NomProduit and Interet. The last row in idxInteret order has
    // Interet 0.
    EXPECT_EQ(table.recordAt(1499, {0, 2}), (QVariantList{parInteret[1499], 0}));

    // La dernière ligne de chaque ordre, demandée avant toute autre (ce que fait une liste).
    for (const char* index : {"", "IdxNomProduit", "idxInteret", "idxNumOrdre"}) {
        table.setIndexName(QString::fromLatin1(index));
        QString derniere;
        for (table.first(); !table.eof(); table.next())
            derniere = table.text(QStringLiteral("NomProduit"));
        // Un autre ordre puis celui-ci : les lignes sont à relire.
        table.setIndexName(qstrcmp(index, "idxInteret") ? QStringLiteral("idxInteret") : QString());
        table.setIndexName(QString::fromLatin1(index));
        EXPECT_EQ(table.recordAt(kLignes - 1, {0}).value(0).toString(), derniere) << index;
    }
    table.setIndexName(QStringLiteral("idxInteret"));

    const int cas[] = {0, 511, 512, 513, 1023, 1024, 1499};
    for (const int ligne : cas) {
        table.setIndexName(QString());
        table.setIndexName(QStringLiteral("idxInteret"));
        table.moveTo(ligne);
        EXPECT_EQ(table.recNo(), ligne);
        EXPECT_EQ(table.text(QStringLiteral("NomProduit")), parInteret[ligne]) << ligne;
        table.next();
        // next on the last row stays there, so recNo is capped at 1499.
        EXPECT_EQ(table.recNo(), std::min(ligne + 1, kLignes - 1));
    }
    EXPECT_THROW(table.moveTo(kLignes), EngineError);

    ASSERT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("n0003")));
    EXPECT_EQ(table.recNo(), parInteret.indexOf(QStringLiteral("n0003")));
    // The first 0 in descending order starts the last tenth of the rows: 1500 - 150 = 1350.
    ASSERT_TRUE(table.locate(QStringLiteral("Interet"), 0));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), parInteret[kLignes - kLignes / 10]);
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("absent")));

    // n9999 joins the group with Interet 9. With ties ordered by rowid, it lands after the
    // existing 150 nines, at position 150.
    add(QStringLiteral("n9999"), 9);
    EXPECT_EQ(table.recordCount(), kLignes + 1);
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("n9999"));
    EXPECT_EQ(table.recNo(), kLignes / 10);
    table.last();
    EXPECT_EQ(table.recNo(), kLignes);
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), parInteret.last());

    // La fiche courante ne passe plus le filtre : le curseur reste à la même position.
    table.moveTo(700);
    table.setFilter(QStringLiteral("Interet < '5'"));
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), kLignes / 2);
    EXPECT_EQ(table.recNo(), 700);
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), kLignes + 1);

    // Une autre table sur le même fichier ajoute puis ôte une fiche : le compte suit.
    Table autre(QStringLiteral("tables/fiches"));
    autre.open();
    ajouteEnregistrement(autre, {{Champs::NomProduit, QStringLiteral("n8888")}});
    EXPECT_EQ(table.recordCount(), kLignes + 2);
    ASSERT_TRUE(autre.locate(QStringLiteral("NomProduit"), QStringLiteral("n8888")));
    autre.remove();
    EXPECT_EQ(table.recordCount(), kLignes + 1);
    EXPECT_FALSE(table.isEmpty());
}

// Une passe lit les lignes suivantes d'avance ou d'un trait : elle voit ce qu'une autre table
// écrit sur le même fichier au milieu d'elle, ne l'empêche pas d'écrire, et ne laisse aucun
// verrou quand la boucle des événements reprend la main.
TEST_F(MoteurDeTables, PasseVoitLesEcrituresFaitesEnChemin)
{
    constexpr int kLignes = 700;
    // Des noms de longueurs et d'écritures diverses : chaque ligne est décodée dans la place
    // laissée par la précédente.
    const auto nom = [](int i) {
        // Every seventh name gets a longer suffix with accented and astral characters, so
        // consecutive rows differ in length and encoding.
        QString n = QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 7 == 5)
            n += QStringLiteral(" crème 🍮");
        return n;
    };
    {
        Table::Transaction transaction(table);
        for (int i = 0; i < kLignes; ++i)
            add(nom(i), i % 10, QStringLiteral("01/02/2027"));
        transaction.commit();
    }
    // Fichier en journal ordinaire, comme une table qu'on n'a fait que lire : un lecteur y
    // bloquerait les écritures.
    table.close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(table.filePath().toUtf8().constData(), &db), SQLITE_OK);
        // In rollback-journal (DELETE) mode, an open read transaction blocks writers, so the pass
        // must not hold one across steps.
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Reopened read-only, since the pass itself only reads.
    table.setReadOnly(true);
    table.open();
    // Calls enChemin before reading each row, so a write made at an early step has to show up in
    // the rows read afterwards.
    const auto passe = [&](const std::function<void(int)>& enChemin) {
        QStringList vus;
        int ligne = 0;
        for (table.first(); !table.eof(); table.next(), ++ligne) {
            enChemin(ligne);
            vus << table.text(QStringLiteral("NomProduit")) + u'/' + table.text(QStringLiteral("Interet")) +
                       u'/' + table.text(QStringLiteral("DateLimite"));
        }
        return vus;
    };
    QStringList attendu;
    for (int i = 0; i < kLignes; ++i)
        attendu << nom(i) + QStringLiteral("/%1/01/02/2027").arg(i % 10);
    EXPECT_EQ(passe([](int) {}), attendu);

    // Une autre table du programme écrit plus loin dans l'ordre pendant la passe : lue d'un
    // trait depuis le début, ou par blocs d'avance quand la boucle des événements a tourné.
    Table autre(QStringLiteral("tables/fiches"));
    autre.open();
    for (const bool parBlocs : {false, true}) {
        // A different value for each mode, so the second pass cannot succeed by seeing the first
        // pass's write.
        const int valeur = parBlocs ? 78 : 77;
        const QStringList avecEcriture = passe([&](int ligne) {
            // In block mode, the event loop runs at row 100, before the write.
            if (parBlocs && ligne == 100)
                QCoreApplication::processEvents();
            if (ligne != 360)
                return;
            // Row 400 is written while the pass is at row 360, ahead of the rows read so far.
            ASSERT_TRUE(autre.locate(QStringLiteral("NomProduit"), QStringLiteral("n0400")));
            autre.edit();
            autre.setValue(QStringLiteral("Interet"), valeur);
            autre.post();
        });
        // attendu keeps this pass's value so the next comparison starts from it.
        attendu[400] = QStringLiteral("n0400/%1/01/02/2027").arg(valeur);
        EXPECT_EQ(avecEcriture, attendu) << parBlocs;
    }
    autre.close();

    // Un autre programme écrit sans attendre une fois la main rendue aux événements.
    sqlite3* externe = nullptr;
    ASSERT_EQ(sqlite3_open(table.filePath().toUtf8().constData(), &externe), SQLITE_OK);
    const QStringList avecExterne = passe([&](int ligne) {
        if (ligne != 200)
            return;
        // The event loop runs before the outside write, which must then succeed at once, so no
        // read lock may remain at that point.
        QCoreApplication::processEvents();
        EXPECT_EQ(sqlite3_exec(externe, "UPDATE donnees SET Interet = 55 WHERE NomProduit = 'n0500'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(externe);
    });
    sqlite3_close(externe);
    attendu[500] = QStringLiteral("n0500/55/01/02/2027");
    EXPECT_EQ(avecExterne, attendu);
}

// Le modèle d'une liste garde ses lignes quand seul le curseur bouge, et relit dès qu'une
// écriture, par cette table ou par une autre sur le même fichier, change le contenu.
TEST_F(MoteurDeTables, ModeleGardeSesLignesQuandLeCurseurBouge)
{
    for (const char* nom : {"a", "b", "c"})
        add(QLatin1String(nom));
    DataSource source;
    source.setDataSet(&table);
    // The model reads rows through a DataSource bound to this table.
    TableModel model(source);
    const auto nom = [&](int ligne) { return model.data(model.index(ligne, 0)).toString(); };
    EXPECT_EQ(nom(1), QStringLiteral("b"));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    table.first();
    table.next();
    table.last();
    // Moving only the cursor must not emit dataChanged.
    EXPECT_EQ(changes.count(), 0);

    table.moveTo(1);
    table.edit();
    table.setValue(QStringLiteral("Interet"), 4);
    // Column 2 is Interet; the model already shows the unposted edit.
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).toInt(), 4);
    table.post();
    // Posting emits dataChanged, and the value stays at 4.
    EXPECT_GT(changes.count(), 0);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).toInt(), 4);

    EXPECT_EQ(model.data(model.index(2, 2), Qt::EditRole).toInt(), 0);
    Table autre(QStringLiteral("tables/fiches"));
    autre.open();
    autre.moveTo(2);
    autre.edit();
    autre.setValue(QStringLiteral("Interet"), 8);
    autre.post();
    // Merely moving this table's cursor is enough for the model to read the other table's write to
    // row 2.
    table.first();
    EXPECT_EQ(model.data(model.index(2, 2), Qt::EditRole).toInt(), 8);
    EXPECT_EQ(nom(2), QStringLiteral("c"));
}

TEST(FichiersDeTables, FichiersAbimesVerrouillesOuIncompletsEchouentClairementSansPerte)
{
    TestAppFolder folder;
    QFile junk(QStringLiteral("pasunebase.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 2048 bytes of 'x' do not form a SQLite database.
    const QByteArray content(2048, 'x');
    junk.write(content);
    junk.close();
    Table damaged(QStringLiteral("pasunebase"));
    try {
        damaged.open();
        FAIL() << "ouverture acceptée";
    } catch (const EngineError& e) {
        // The error message must name the file and carry SQLite's "not a database" text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("pasunebase.db"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.what();
    }
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    // The failed open must leave the file's bytes untouched.
    EXPECT_EQ(junk.readAll(), content);

    // A missing file throws instead of being created.
    EXPECT_THROW(Table(QStringLiteral("absente")).open(), EngineError);

    Table t(QStringLiteral("verrou"));
    t.createTable({{QStringLiteral("Nom"), FieldType::String, 10}}, {});
    t.open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.path(QStringLiteral("verrou.db")).toUtf8().constData(), &other), SQLITE_OK);
    // Another connection takes an exclusive lock, so this table's write must fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    t.append();
    t.setValue(QStringLiteral("Nom"), QStringLiteral("x"));
    try {
        t.post();
        FAIL() << "écriture acceptée malgré le verrou";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("locked"))) << e.what();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The record stayed pending after the failed post, so posting again succeeds once the lock is
    // released.
    t.post(); // le verrou levé, la même saisie passe
    EXPECT_EQ(t.recordCount(), 1);
}

// Retenues imbriquées ou sur plusieurs tables : seule la dernière à finir rafraîchit, et une
// boucle interrompue par une erreur rafraîchit aussi ; sans changement, rien n'est envoyé.
TEST_F(MoteurDeTables, SignauxRetenusImbriquesPlusieursTablesEtErreur)
{
    add(QStringLiteral("a"), 1);
    Table autre(QStringLiteral("tables/autre"));
    autre.createTable({{QStringLiteral("Nom"), FieldType::String, 10}}, {});
    autre.open();
    QSignalSpy resets(&table, &Table::rowsReset);
    QSignalSpy courants(&table, &Table::currentChanged);
    QSignalSpy resetsAutre(&autre, &Table::rowsReset);
    {
        // One hold over both tables. The inner hold on table ends first and must not emit
        // anything.
        Table::SignalHold deux{&table, &autre};
        {
            Table::SignalHold dedans(table);
            add(QStringLiteral("b"), 2);
        }
        EXPECT_EQ(resets.count() + courants.count(), 0);
        autre.append();
        autre.setValue(QStringLiteral("Nom"), QStringLiteral("x"));
        autre.post();
    }
    // Only the end of the outermost hold emits: one reset and one currentChanged for table, and
    // one reset for autre.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(courants.count(), 1);
    EXPECT_EQ(resetsAutre.count(), 1);

    {
        // A hold with no change emits nothing, so the totals stay at 2.
        Table::SignalHold rien(table);
    }
    EXPECT_EQ(resets.count() + courants.count(), 2);

    try {
        // Unwinding the exception destroys the hold, which emits one more currentChanged. No
        // rowsReset follows, because the duplicate was never written.
        Table::SignalHold hold(table);
        table.last();
        add(QStringLiteral("a"), 3); // clé en double
        FAIL() << "clé en double acceptée";
    } catch (const EngineError&) {
    }
    EXPECT_EQ(courants.count(), 2);
    EXPECT_EQ(resets.count(), 1);
    // Drops the insert still pending after the failed post.
    table.cancel();
}

} // namespace
