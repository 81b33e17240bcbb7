#include "main/app/DemarrageArret.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"
#include "support/TestAppFolder.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <thread>

namespace {

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ce qu'une table a sur le disque : son fichier et son journal anticipé.
QByteArray surLeDisque(const QString& chemin)
{
    return octets(chemin) + octets(chemin + QStringLiteral("-wal"));
}

constexpr int kFiches = 3000;

// Fiches validées « v000…1 » à « v000…3000 », de 70 caractères ; l'écriture concurrente les
// réécrit en « e000… », de même longueur, sans changer la forme des pages.
void ajouteFichesValidees(Table& table, const QString& champ)
{
    Table::Transaction transaction(table);
    for (int i = 1; i <= kFiches; ++i) {
        table.append();
        table.setValue(champ,
                       QString(QLatin1Char('v') + QString::number(i).rightJustified(69, QLatin1Char('0'))));
        table.post();
    }
    transaction.commit();
}

struct Etat
{
    int fiches = -1;   // -1 : copie illisible ou endommagée
    int reecrites = 0; // fiches qui portent la valeur de l'écriture concurrente
    bool operator==(const Etat&) const = default;
};

void PrintTo(const Etat& e, std::ostream* os)
{
    *os << "{fiches " << e.fiches << ", réécrites " << e.reecrites << "}";
}

Etat etatDeLaCopie(const QString& chemin, const QString& champ)
{
    if (!Sauvegardes::raisonEndommagement(chemin).isEmpty())
        return {};
    try {
        Table t(chemin);
        t.setReadOnly(true);
        t.open();
        Etat etat{t.recordCount(), 0};
        const int colonne = t.fieldIndex(champ);
        for (int ligne = 0; ligne < etat.fiches; ++ligne)
            etat.reecrites += t.valueAt(ligne, colonne).toString().startsWith(QLatin1Char('e'));
        return etat;
    } catch (const EngineError&) {
        return {};
    }
}

// Un autre programme réécrit toutes les fiches pendant la copie, sur sa propre connexion. Avec un
// petit cache, la transaction en déborde : ses pages non validées sont déjà dans le fichier, la
// version validée n'est plus que dans le journal. La transaction se termine (validée ou annulée)
// quand le fichier `debutCopie` apparaît, ou au plus tard quand la copie est finie.
class EcritureConcurrente
{
public:
    EcritureConcurrente(const QString& table, const QString& champ, bool deborde, bool valide,
                        const QString& debutCopie)
    {
        std::promise<bool> ouverte;
        m_ouverte = ouverte.get_future();
        const QByteArray colonne = '"' + champ.toUtf8() + '"';
        const QByteArray sql = QByteArray(deborde ? "PRAGMA cache_size = 10; " : "") +
                               "BEGIN IMMEDIATE; UPDATE donnees SET " + colonne + " = 'e' || substr(" +
                               colonne + ", 2)";
        m_fil = std::thread([=, this, ouverte = std::move(ouverte)]() mutable {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open_v2(table.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                            nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            ouverte.set_value(ok);
            while (!m_copieFinie && (debutCopie.isEmpty() || !QFileInfo::exists(debutCopie)))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sqlite3_exec(db, valide ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
    }
    ~EcritureConcurrente()
    {
        copieFinie();
        m_fil.join();
    }
    EcritureConcurrente(const EcritureConcurrente&) = delete;
    EcritureConcurrente& operator=(const EcritureConcurrente&) = delete;

    bool ouverte() { return m_ouverte.get(); }
    void copieFinie() { m_copieFinie = true; }

private:
    std::future<bool> m_ouverte;
    std::atomic<bool> m_copieFinie = false;
    std::thread m_fil;
};

struct CasEcriture
{
    const char* nom;
    bool deborde; // une transaction qui tient dans le cache ne touche pas encore au disque
    bool valide;
};

// La copie prend les fiches validées quand elle commence : une transaction en cours, débordée
// dans le journal anticipé ou non, n'y est pas. Validée pendant la copie, elle y est tout entière
// ou pas du tout, selon que la validation précède ou non la lecture de la copie.
const CasEcriture kCasEcriture[] = {
    {"transaction ouverte", false, true},
    {"débordée puis annulée", true, false},
    {"débordée puis validée", true, true},
};

void attendsUneCopieCoherente(const CasEcriture& cas, const Etat& copie)
{
    const Etat avant{kFiches, 0};
    const Etat apres{kFiches, kFiches};
    if (cas.deborde && cas.valide)
        EXPECT_TRUE(copie == avant || copie == apres) << testing::PrintToString(copie);
    else
        EXPECT_EQ(copie, avant);
}

} // namespace

TEST(CopieTable, CopiePendantUneEcritureNeContientQueDesFichesValidees)
{
    for (const CasEcriture& cas : kCasEcriture) {
        SCOPED_TRACE(cas.nom);
        TestAppFolder app;
        const QString source = app.path(QStringLiteral("fiches.db"));
        const QString copie = app.path(QStringLiteral("copie/fiches.db"));
        QDir().mkpath(app.path(QStringLiteral("copie")));
        {
            Table t(source);
            t.createTable({{QStringLiteral("Nom"), FieldType::String, 80}}, {});
            t.open();
            ajouteFichesValidees(t, QStringLiteral("Nom"));
        }
        const QByteArray avant = surLeDisque(source);
        EcritureConcurrente ecriture(source, QStringLiteral("Nom"), cas.deborde, cas.valide,
                                     cas.deborde ? copie : QString());
        ASSERT_TRUE(ecriture.ouverte());
        // Sans cela le cas ne montrerait rien : le disque porte déjà des pages non validées.
        if (cas.deborde) {
            ASSERT_NE(surLeDisque(source), avant);
        }

        sqlitesupport::copieTable(source, copie);
        ecriture.copieFinie();
        attendsUneCopieCoherente(cas, etatDeLaCopie(copie, QStringLiteral("Nom")));
    }
}

TEST(CopieTable, EchecsEnFrancaisSansToucherALaSource)
{
    TestAppFolder app;
    QFile pasUneTable(app.path(QStringLiteral("pasunetable.db")));
    ASSERT_TRUE(pasUneTable.open(QIODevice::WriteOnly));
    pasUneTable.write(QByteArray(4096, 'x'));
    pasUneTable.close();
    const struct
    {
        const char* source;
        const char* cible;
        const char* cause;
    } cas[] = {
        {"absente.db", "copie.db", "le fichier ne peut pas être ouvert"},
        {"pasunetable.db", "copie.db", "le fichier n'est pas une table ou il est endommagé"},
        {"pasunetable.db", "dossier/absent/copie.db", "le fichier ne peut pas être ouvert"},
    };
    for (const auto& [source, cible, cause] : cas) {
        SCOPED_TRACE(source);
        try {
            sqlitesupport::copieTable(app.path(QString::fromUtf8(source)),
                                      app.path(QString::fromUtf8(cible)));
            ADD_FAILURE() << "copie acceptée";
        } catch (const EngineError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(cause))) << e.what();
        }
    }
    EXPECT_EQ(octets(app.path(QStringLiteral("pasunetable.db"))), QByteArray(4096, 'x'));
}

// La fermeture discrète garde une copie de memoire.db dans sauvetables : prise pendant qu'un autre
// programme écrit dans memoire, elle ne contient que des fiches validées.
TEST(CopieTable, FermetureDiscreteCopieMemoirePendantUneEcriture)
{
    for (const CasEcriture& cas : kCasEcriture) {
        SCOPED_TRACE(cas.nom);
        TestAppFolder app;
        QDir().mkpath(app.path(QStringLiteral("tables")));
        Catalogue::CatalogueTables tables(app.path());
        tables.OuvreTables();
        ajouteFichesValidees(tables.Memoire, QStringLiteral("NomProduit"));
        const QString memoire = app.path(QStringLiteral("tables/memoire.db"));
        const QString sauvetables = app.path(QStringLiteral("sauvetables"));
        const QByteArray avant = surLeDisque(memoire);
        EcritureConcurrente ecriture(memoire, QStringLiteral("NomProduit"), cas.deborde, cas.valide,
                                     cas.deborde ? sauvetables + QStringLiteral("/memoire.db.nouveau")
                                                 : QString());
        ASSERT_TRUE(ecriture.ouverte());
        if (cas.deborde) {
            ASSERT_NE(surLeDisque(memoire), avant);
        }

        FermetureDiscrete(tables, app.path(), sauvetables);
        ecriture.copieFinie();
        attendsUneCopieCoherente(
            cas, etatDeLaCopie(sauvetables + QStringLiteral("/memoire.db"), QStringLiteral("NomProduit")));
        EXPECT_FALSE(QFileInfo::exists(sauvetables + QStringLiteral("/memoire.db.nouveau")));
    }
}
