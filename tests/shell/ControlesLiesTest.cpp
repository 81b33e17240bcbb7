// Liste et boîte liées à une source de données : elles suivent le curseur et la table désignée.
#include "main/shell/DataSource.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace {

class ControlesLies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("tables"));
        // The table has a 20-character NomProduit, an integer Interet and one index on NomProduit.
        table.createTable({{QStringLiteral("NomProduit"), FieldType::String, 20},
                           {QStringLiteral("Interet"), FieldType::Integer}},
                          {{QString(), {QStringLiteral("NomProduit")}, true, false, false}});
        table.open();
    }

    void add(const QString& nom, int interet)
    {
        ajouteEnregistrement(table, {{Champs::NomProduit, nom}, {Champs::Interet, interet}});
    }

    TestAppFolder folder;
    // Relative path, so the table lives under the tables directory that SetUp creates.
    Table table{QStringLiteral("tables/fiches")};
};

TEST_F(ControlesLies, ModeleEtBoiteLieeSuiventLeCurseur)
{
    add(QStringLiteral("a"), 1);
    add(QStringLiteral("b"), 2);
    DataSource source(&table);
    TableModel model(source);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NomProduit"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("b"));
    // The filter keeps only "b" (Interet 2), and the model's row count follows it without being
    // rebuilt by hand.
    table.setFilter(QStringLiteral("Interet > '1'"));
    table.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    table.setFiltered(false);

    QLineEdit box;
    FieldBinding binding(source, QStringLiteral("NomProduit"), &box);
    table.first();
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    table.next();
    EXPECT_EQ(box.text(), QStringLiteral("b"));
    box.setText(QStringLiteral("bb"));
    // setText does not emit textEdited, so the signal is sent by hand to act as typing. The
    // binding must then put the table into Edit.
    emit box.textEdited(box.text());
    EXPECT_EQ(table.state(), Table::State::Edit);
    table.post();
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("bb"));

    // La source désigne une autre table : la liste et la boîte la suivent, sans écriture possible.
    Table query(QStringLiteral("tables/fiches"));
    query.setReadOnly(true);
    // Searching for "A" in NomProduit finds only "a", one of the two records.
    query.setContainsSearch(QStringLiteral("NomProduit"), QStringLiteral("A"));
    query.open();
    // Switching the data set re-targets both the model and the box, which then show the query's
    // single row.
    source.setDataSet(&query);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    box.setText(QStringLiteral("z"));
    emit box.textEdited(box.text());
    // The query is read-only, so the typed "z" is discarded: the box returns to "a" and the query
    // stays in Browse.
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    EXPECT_EQ(query.state(), Table::State::Browse);
}

// Une boucle qui parcourt, modifie, supprime et ajoute des fiches d'une table liée à une grille et
// à une boîte : retenus, les signaux ne font qu'un rafraîchissement, à la fin, sur l'état final.
TEST_F(ControlesLies, SignauxRetenusPendantUneBoucleUnSeulRafraichissement)
{
    const struct
    {
        bool retenus;
        // 0 means no reset while held; -1 means more than one.
        int resetsPendant; // -1 : plusieurs
    } cas[] = {{true, 0}, {false, -1}};
    for (const auto& [retenus, resetsPendant] : cas) {
        SCOPED_TRACE(retenus ? "retenus" : "libres");
        // Emptied for each case, so both cases start from the same six records.
        table.emptyTable();
        for (int i = 1; i <= 6; ++i)
            add(QStringLiteral("f%1").arg(i), i);
        DataSource source(&table);
        TableModel model(source);
        QLineEdit box;
        FieldBinding binding(source, QStringLiteral("NomProduit"), &box);
        table.first();
        ASSERT_EQ(model.rowCount(), 6);
        EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("f1"));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        {
            std::optional<Table::SignalHold> hold;
            if (retenus)
                hold.emplace(table);
            // The row index only advances after an edit, because removing a record moves the next
            // one into the same position. Interet 3 and 6 are removed, and the other four get an
            // "x".
            for (int ligne = 0; ligne < table.recordCount();) {
                table.moveTo(ligne);
                if (table.value(QStringLiteral("Interet")).toInt() % 3 == 0) {
                    table.remove();
                    continue;
                }
                table.edit();
                table.setValue(QStringLiteral("NomProduit"),
                               table.text(QStringLiteral("NomProduit")) + QStringLiteral("x"));
                table.post();
                ++ligne;
            }
            add(QStringLiteral("g"), 7);
            // While held, the model sees no reset and no dataChanged, and the box still shows the
            // first record.
            if (resetsPendant >= 0) {
                EXPECT_EQ(resets.count(), resetsPendant);
                EXPECT_EQ(changes.count(), 0);
                EXPECT_EQ(box.text(), QStringLiteral("f1"));
            } else {
                EXPECT_GT(resets.count(), 1);
            }
        }
        // Leaving the block releases the hold, which must give exactly one reset on the final
        // state.
        if (retenus) {
            EXPECT_EQ(resets.count(), 1);
        }
        // The box ends on "g", the record added last.
        EXPECT_EQ(box.text(), QStringLiteral("g"));
        QStringList noms;
        for (int ligne = 0; ligne < model.rowCount(); ++ligne)
            noms << model.data(model.index(ligne, 0)).toString();
        EXPECT_EQ(noms, strings({"f1x", "f2x", "f4x", "f5x", "g"}));
    }
}

} // namespace
