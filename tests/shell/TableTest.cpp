#include "main/shell/Table.h"

#include "main/shell/FilterExpression.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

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

QList<IndexDef> sheetIndexes()
{
    return {
        {QString(), {QStringLiteral("NomProduit")}, true, false, false},
        {QStringLiteral("IdxNomProduit"), {QStringLiteral("NomProduit")}, false, true, false},
        {QStringLiteral("idxInteret"), {QStringLiteral("Interet")}, false, false, true},
        {QStringLiteral("idxNumOrdre"), {QStringLiteral("NumOrdre")}, false, false, true},
    };
}

class MoteurDeTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setTableName(QStringLiteral("tables/fiches"));
        QDir().mkpath(QStringLiteral("tables"));
        table.createTable(sheetFields(), sheetIndexes());
        table.open();
    }

    void add(const QString& name, int interet = 0, const QString& date = {}, double prix = 0)
    {
        ajouteEnregistrement(table, {{Champs::NomProduit, name},
                                     {Champs::Interet, interet},
                                     {Champs::DateLimite, date.isEmpty() ? QVariant() : QVariant(date)},
                                     {Champs::PrixEuro, prix}});
    }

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
    table.setValue(QStringLiteral("nomproduit"), QStringLiteral("Un nom bien trop long pour vingt"));
    table.setValue(QStringLiteral("INTERET"), QStringLiteral("12"));
    table.setValue(QStringLiteral("DateLimite"), QStringLiteral("31/01/2027"));
    table.setValue(QStringLiteral("PrixEuro"), QStringLiteral("12,5"));
    table.setValue(QStringLiteral("Remarques"), QString(600, QLatin1Char('r')));
    table.setValue(QStringLiteral("ImageGencod"), picture);
    table.post();
    table.close();
    table.open();
    EXPECT_EQ(table.value(QStringLiteral("NomProduit")).toString(), QStringLiteral("Un nom bien trop lon"));
    EXPECT_EQ(table.value(QStringLiteral("NumOrdre")).toInt(), 1);
    EXPECT_EQ(table.value(QStringLiteral("Interet")).toInt(), 12);
    EXPECT_EQ(table.value(QStringLiteral("DateLimite")).toDate(), QDate(2027, 1, 31));
    EXPECT_EQ(table.text(QStringLiteral("DateLimite")), QStringLiteral("31/01/2027"));
    EXPECT_DOUBLE_EQ(table.value(QStringLiteral("PrixEuro")).toDouble(), 12.5);
    EXPECT_EQ(table.text(QStringLiteral("PrixEuro")), QStringLiteral("12,50"));
    EXPECT_EQ(table.value(QStringLiteral("Remarques")).toString().size(), 600);
    EXPECT_EQ(table.value(QStringLiteral("ImageGencod")).toByteArray(), picture);

    table.edit();
    table.setValue(QStringLiteral("Interet"), QString());
    table.setValue(QStringLiteral("NomProduit"), QStringLiteral("  "));
    table.post();
    EXPECT_TRUE(table.isNull(QStringLiteral("Interet")));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("  "));

    table.edit();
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

    EXPECT_EQ(names(),
              strings({"Ananas", "Citron", "banane", "ÉCOLE", "école"})); // clé primaire : casse comptée
    table.setIndexName(QStringLiteral("idxNomProduit"));                  // nom sans égard à la casse
    const QStringList ci = names();
    EXPECT_EQ(ci.mid(0, 3), strings({"Ananas", "banane", "Citron"}));
    EXPECT_EQ(QSet<QString>(ci.begin() + 3, ci.end()),
              (QSet<QString>{QStringLiteral("école"), QStringLiteral("ÉCOLE")}));
    table.setIndexName(QStringLiteral("IDXINTERET"));
    EXPECT_EQ(names(), strings({"école", "banane", "Citron", "ÉCOLE", "Ananas"})); // ex æquo : ordre d'ajout
    table.setIndexName(QStringLiteral("idxNumOrdre"));
    EXPECT_EQ(names().first(), QStringLiteral("ÉCOLE"));
    EXPECT_THROW(table.setIndexName(QStringLiteral("idxAbsent")), EngineError);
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
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    table.next();
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("b"));
    EXPECT_FALSE(table.eof());
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("b"));
    EXPECT_EQ(table.recordCount(), 2);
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

    struct Case
    {
        const char* filter;
        bool caseInsensitive;
        std::initializer_list<const char*> expected;
    };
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
        table.setFiltered(true);
        EXPECT_EQ(names(), strings(c.expected)) << c.filter;
        EXPECT_EQ(table.recordCount(), int(c.expected.size())) << c.filter;
        table.setFiltered(false);
    }
    EXPECT_EQ(table.recordCount(), 6);
    // Une valeur venue de l'utilisateur, citée par le moteur, reste une donnée.
    table.setFilter(QStringLiteral("NomProduit = ") +
                    FilterExpression::quote(QStringLiteral("x' or '1'='1")));
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), 0);
    table.setFiltered(false);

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
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("élan vital")));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Ananas")); // échec : on ne bouge pas
    EXPECT_TRUE(
        table.locate(QStringLiteral("nomproduit"), QStringLiteral("élan VITAL"), {.caseInsensitive = true}));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Élan vital"));
    EXPECT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("Dupont"), {.partialKey = true}));
    EXPECT_EQ(table.text(QStringLiteral("NomProduit")), QStringLiteral("Dupont Jean"));
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("dupont"), {.partialKey = true}));
    EXPECT_TRUE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("DUP"), {true, true}));
    EXPECT_FALSE(table.locate(QStringLiteral("NomProduit"), QStringLiteral("Dupont Jean%"), {true, true}));
}

TEST_F(MoteurDeTables, EditionInsertionValidationAnnulationSuppressionEtCleEnDouble)
{
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    add(QStringLiteral("c"));

    table.insert();
    table.setValue(QStringLiteral("NomProduit"), QStringLiteral("b"));
    EXPECT_THROW(table.post(), EngineError);
    EXPECT_EQ(table.state(), Table::State::Insert); // la saisie reste à corriger
    table.remove();                                 // supprimer pendant l'insertion l'annule
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(table.recordCount(), 3);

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
    Table copy(QStringLiteral("tables/copie"));
    QList<FieldDef> fewer = sheetFields();
    fewer.removeLast();
    copy.createTable(fewer, {sheetIndexes().first()});

    table.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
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
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::AppendUpdate, 0), 3);
    EXPECT_EQ(copy.recordCount(), 3);
    copy.locate(QStringLiteral("NomProduit"), QStringLiteral("b"));
    EXPECT_EQ(copy.value(QStringLiteral("Interet")).toInt(), 20);
    EXPECT_EQ(copy.value(QStringLiteral("NumOrdre")).toInt(), 1); // remplacé sur place

    table.first();
    table.next();
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::AppendUpdate, 5), 2); // du courant à la fin
    table.emptyTable();
    EXPECT_EQ(Table::batchMove(table, copy, BatchMode::Append, 1), 0);
}

TEST_F(MoteurDeTables, SommesEtRechercheParContenu)
{
    add(QStringLiteral("Café moulu 100%"), 1, QStringLiteral("01/01/2027"), 2.5);
    add(QStringLiteral("cafetière"), 2, QStringLiteral("01/06/2027"), 30);
    add(QStringLiteral("thé_vert"), 3, {}, 4.25);
    EXPECT_DOUBLE_EQ(table.sum(QStringLiteral("PrixEuro")).toDouble(), 36.75);
    EXPECT_DOUBLE_EQ(
        table.sum(QStringLiteral("prixeuro"), QStringLiteral("DateLimite > '01/02/2027'")).toDouble(), 30.0);
    EXPECT_TRUE(table.sum(QStringLiteral("PrixEuro"), QStringLiteral("Interet > '5'")).isNull());
    table.close();
    EXPECT_DOUBLE_EQ(table.sum(QStringLiteral("PrixEuro"), QStringLiteral("Interet < '3'")).toDouble(), 32.5);

    Table query(QStringLiteral("tables/fiches"));
    query.setReadOnly(true);
    query.open();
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

TEST_F(MoteurDeTables, ColonneAjouteeGardeLesLignesEtTransactionAnnulee)
{
    add(QStringLiteral("a"), 1);
    table.addTextColumn(QStringLiteral("Identif"), 50);
    EXPECT_EQ(table.fields().last(), (FieldDef{QStringLiteral("Identif"), FieldType::String, 50}));
    EXPECT_EQ(table.recordCount(), 1);
    table.edit();
    table.setValue(QStringLiteral("identif"), QStringLiteral("x"));
    table.post();
    {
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

TEST(FichiersDeTables, FichiersAbimesVerrouillesOuIncompletsEchouentClairementSansPerte)
{
    TestAppFolder folder;
    QFile junk(QStringLiteral("pasunebase.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    const QByteArray content(2048, 'x');
    junk.write(content);
    junk.close();
    Table damaged(QStringLiteral("pasunebase"));
    try {
        damaged.open();
        FAIL() << "ouverture acceptée";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pasunebase.db"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.what();
    }
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    EXPECT_EQ(junk.readAll(), content);

    EXPECT_THROW(Table(QStringLiteral("absente")).open(), EngineError);

    Table t(QStringLiteral("verrou"));
    t.createTable({{QStringLiteral("Nom"), FieldType::String, 10}}, {});
    t.open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.path(QStringLiteral("verrou.db")).toUtf8().constData(), &other), SQLITE_OK);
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
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(courants.count(), 1);
    EXPECT_EQ(resetsAutre.count(), 1);

    {
        Table::SignalHold rien(table);
    }
    EXPECT_EQ(resets.count() + courants.count(), 2);

    try {
        Table::SignalHold hold(table);
        table.last();
        add(QStringLiteral("a"), 3); // clé en double
        FAIL() << "clé en double acceptée";
    } catch (const EngineError&) {
    }
    EXPECT_EQ(courants.count(), 2);
    EXPECT_EQ(resets.count(), 1);
    table.cancel();
}

} // namespace
