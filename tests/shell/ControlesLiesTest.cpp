// Liste et boîte liées à une source de données : elles suivent le curseur et la table désignée.
#include "main/shell/DataSource.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/TableModel.h"
#include "support/AjoutEnregistrement.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(ControlesLies, ModeleEtBoiteLieeSuiventLeCurseur)
{
    TestAppFolder folder;
    QDir().mkpath(QStringLiteral("tables"));
    Table table(QStringLiteral("tables/fiches"));
    table.createTable({{QStringLiteral("NomProduit"), FieldType::String, 20},
                       {QStringLiteral("Interet"), FieldType::Integer}},
                      {{QString(), {QStringLiteral("NomProduit")}, true, false, false}});
    ajouteEnregistrement(table, {{Champs::NomProduit, QStringLiteral("a")}, {Champs::Interet, 1}});
    ajouteEnregistrement(table, {{Champs::NomProduit, QStringLiteral("b")}, {Champs::Interet, 2}});
    DataSource source(&table);
    TableModel model(source);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NomProduit"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("b"));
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
    emit box.textEdited(box.text());
    EXPECT_EQ(table.state(), Table::State::Edit);
    table.post();
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("bb"));

    // La source désigne une autre table : la liste et la boîte la suivent, sans écriture possible.
    Table query(QStringLiteral("tables/fiches"));
    query.setReadOnly(true);
    query.setContainsSearch(QStringLiteral("NomProduit"), QStringLiteral("A"));
    query.open();
    source.setDataSet(&query);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    box.setText(QStringLiteral("z"));
    emit box.textEdited(box.text());
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    EXPECT_EQ(query.state(), Table::State::Browse);
}

} // namespace
