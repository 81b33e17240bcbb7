// Reprise au démarrage d'une purge interrompue, par la fenêtre principale.
#include "main/app/TForm1.h"
#include "main/sheets/MaintenanceFiches.h"
#include "support/AjoutEnregistrement.h"
#include "support/DialoguesScript.h"
#include "support/TablesDeTest.h"
#include "support/TestAppFolder.h"
#include "support/TestFichiers.h"
#include "support/TestText.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList noms(Table& table)
{
    QStringList result;
    for (int i = 0; i < table.recordCount(); ++i)
        result << table.valueAt(i, table.fieldIndex(QStringLiteral("NomProduit"))).toString();
    return result;
}

// La note d'une purge tuée est reprise dès le démarrage : la fiche qu'elle nomme, à l'identique
// dans archives, quitte produits ; celle qui n'a pas été archivée reste.
TEST(MaintenanceFiches, LeDemarrageSuivantAcheveLaPurgeInterrompue)
{
    DialoguesScript script;
    TestAppFolder dossier;
    {
        auto tables = ouvreTables(dossier);
        for (const auto& [nom, numero] : {std::pair{"Lait", "2"}, std::pair{"Pain", "3"}})
            ajouteEnregistrement(tables->TableProduits, {{Champs::NomProduit, QString::fromUtf8(nom)},
                                                         {Champs::DateLimite, QDate(2024, 3, 14)},
                                                         {Champs::NumProduit, QString::fromUtf8(numero)}});
        ASSERT_TRUE(tables->TableProduits.locate(QStringLiteral("NomProduit"), QStringLiteral("Lait")));
        ASSERT_TRUE(Fiches::SupprimeFiche(*tables));
        ASSERT_TRUE(Fiches::RestaureFiche(*tables).fiche);
    }
    ecrit(dossier.path(QStringLiteral("params/PurgeEnCours.json")), R"(["Lait","Pain"])");

    TForm1 f;
    f.show();
    ASSERT_TRUE(f.demarre()) << script.textes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(noms(f.tables().TableProduits), strings({"Pain"}));
    EXPECT_EQ(noms(f.tables().TableArchives), strings({"Lait"}));
    EXPECT_FALSE(QFileInfo::exists(dossier.path(QStringLiteral("params/PurgeEnCours.json"))));
}

} // namespace
