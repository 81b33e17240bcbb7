/*
 * Wraps one SQLite connection that holds Hejmo's connected members, product submissions and update
 * notices. ouvre opens the file, creates the tables and index when they are absent, and prepares
 * each statement once. The public methods then bind parameters to those kept statements, step them
 * and reset them for the next call. Each prepared statement is recorded in m_requetes so that the
 * destructor finalizes it before closing the connection. ouvre must succeed before any other
 * method is called, because the others use the statement pointers without checking them.
 */
#include "BaseHejmo.h"

#include <sqlite3.h>

namespace {

void lie(sqlite3_stmt* requete, int rang, const QString& texte)
{
    const QByteArray utf8 = texte.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because utf8 is destroyed when
    // lie returns, while the statement is stepped later.
    sqlite3_bind_text(requete, rang, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString colonne(sqlite3_stmt* requete, int rang)
{
    // A NULL column gives a null pointer here, which becomes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, rang)));
}

// Exécute une requête sans résultat et la remet à zéro pour le prochain appel.
void joue(sqlite3_stmt* requete)
{
    // The step result is ignored. reset lets the statement run again, and clear_bindings makes
    // sure no value from this call carries over into the next one.
    sqlite3_step(requete);
    sqlite3_reset(requete);
    sqlite3_clear_bindings(requete);
}

} // namespace

BaseHejmo::~BaseHejmo()
{
    // Statements are finalized before sqlite3_close, because SQLite refuses to close a connection
    // that still has unfinalized statements.
    for (sqlite3_stmt* requete : m_requetes)
        sqlite3_finalize(requete);
    if (m_base)
        sqlite3_close(m_base);
}

sqlite3_stmt* BaseHejmo::prepare(const char* sql)
{
    sqlite3_stmt* requete = nullptr;
    // A failed statement is returned as null and is not recorded; ouvre checks for nulls once all
    // statements are prepared.
    if (sqlite3_prepare_v2(m_base, sql, -1, &requete, nullptr) != SQLITE_OK)
        return nullptr;
    m_requetes << requete;
    return requete;
}

void BaseHejmo::execute(const char* sql)
{
    // Errors are ignored here. If a statement in the script fails, the statements after it do not
    // run, and the prepare calls that need the missing table then fail, which ouvre reports.
    sqlite3_exec(m_base, sql, nullptr, nullptr, nullptr);
}

bool BaseHejmo::ouvre(const QString& chemin, QString* erreur)
{
    // sqlite3_open can leave a handle in m_base even when it fails; the destructor closes that
    // handle.
    if (sqlite3_open(chemin.toUtf8().constData(), &m_base) != SQLITE_OK) {
        *erreur = QString::fromUtf8(sqlite3_errmsg(m_base));
        return false;
    }
    // Un seul processus écrit : le journal WAL sans synchronisation à chaque requête suffit.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS membres (pseudo TEXT PRIMARY KEY COLLATE NOCASE, dept TEXT, "
            "email TEXT, ip TEXT, echeance INTEGER);"
            "CREATE TABLE IF NOT EXISTS soumissions (id INTEGER PRIMARY KEY AUTOINCREMENT, identif TEXT, "
            "nomproduit TEXT, dateenvoi TEXT, datelimite TEXT, dept TEXT, tyoffre TEXT, recu INTEGER);"
            "CREATE INDEX IF NOT EXISTS soumissions_identif ON soumissions (identif);"
            "CREATE TABLE IF NOT EXISTS avis (id INTEGER PRIMARY KEY AUTOINCREMENT, ip TEXT, recu INTEGER);");
    // A deadline equal to `maintenant` counts as reached.
    m_purge = prepare("DELETE FROM membres WHERE echeance <= ?");
    // Upsert keyed on pseudo, which is compared without case because of COLLATE NOCASE. A
    // reconnection updates the row and pushes its deadline back instead of adding a second row.
    // For example, "Alice" and then "alice" share one row, which keeps the spelling "Alice".
    m_ajoute = prepare("INSERT INTO membres (pseudo, dept, email, ip, echeance) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT (pseudo) DO UPDATE SET dept = excluded.dept, email = excluded.email, "
                       "ip = excluded.ip, echeance = excluded.echeance");
    m_retire = prepare("DELETE FROM membres WHERE pseudo = ?");
    m_liste = prepare("SELECT pseudo, dept, email, ip FROM membres ORDER BY pseudo");
    m_soumet = prepare("INSERT INTO soumissions (identif, nomproduit, dateenvoi, datelimite, dept, tyoffre, "
                       "recu) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Submissions for the identifier are grouped by name. The highest count wins, and a tie goes
    // to the name with the newest id: "Pomme" with ids 1 and 4 against "Poire" with ids 2 and 5
    // gives "Poire".
    m_propose = prepare("SELECT nomproduit FROM soumissions WHERE identif = ? GROUP BY nomproduit "
                        "ORDER BY COUNT(*) DESC, MAX(id) DESC LIMIT 1");
    m_avis = prepare("INSERT INTO avis (ip, recu) VALUES (?, ?)");
    // A null pointer means its prepare failed; the connection's last error message explains why.
    for (sqlite3_stmt* requete : {m_purge, m_ajoute, m_retire, m_liste, m_soumet, m_propose, m_avis}) {
        if (!requete) {
            *erreur = QString::fromUtf8(sqlite3_errmsg(m_base));
            return false;
        }
    }
    return true;
}

void BaseHejmo::purge(qint64 maintenant)
{
    sqlite3_bind_int64(m_purge, 1, maintenant);
    joue(m_purge);
}

void BaseHejmo::connecte(const Membre& membre, qint64 maintenant, qint64 echeance)
{
    // Expired members are removed before the upsert, so the listing that the caller reads next
    // holds only live members.
    purge(maintenant);
    lie(m_ajoute, 1, membre.pseudo);
    lie(m_ajoute, 2, membre.dept);
    lie(m_ajoute, 3, membre.email);
    lie(m_ajoute, 4, membre.ip);
    sqlite3_bind_int64(m_ajoute, 5, echeance);
    joue(m_ajoute);
}

void BaseHejmo::deconnecte(const QString& pseudo)
{
    lie(m_retire, 1, pseudo);
    joue(m_retire);
}

QList<Membre> BaseHejmo::connectes()
{
    QList<Membre> membres;
    // The loop stops on the first result that is not a row, so an error ends the list just as the
    // end of the results does.
    while (sqlite3_step(m_liste) == SQLITE_ROW)
        membres.append({colonne(m_liste, 0), colonne(m_liste, 1), colonne(m_liste, 2), colonne(m_liste, 3)});
    // This statement has no parameters, so only a reset is needed for the next call.
    sqlite3_reset(m_liste);
    return membres;
}

void BaseHejmo::enregistre(const Soumission& s, qint64 maintenant)
{
    lie(m_soumet, 1, s.identif);
    lie(m_soumet, 2, s.nomproduit);
    lie(m_soumet, 3, s.dateenvoi);
    lie(m_soumet, 4, s.datelimite);
    lie(m_soumet, 5, s.dept);
    lie(m_soumet, 6, s.tyoffre);
    sqlite3_bind_int64(m_soumet, 7, maintenant);
    joue(m_soumet);
}

QString BaseHejmo::nomPropose(const QString& identif)
{
    lie(m_propose, 1, identif);
    QString nom;
    if (sqlite3_step(m_propose) == SQLITE_ROW)
        nom = colonne(m_propose, 0);
    // The row must be read between step and reset, so joue cannot be used here. When no submission
    // exists for the identifier, nom stays empty.
    sqlite3_reset(m_propose);
    sqlite3_clear_bindings(m_propose);
    return nom;
}

void BaseHejmo::noteAvis(const QString& ip, qint64 maintenant)
{
    lie(m_avis, 1, ip);
    sqlite3_bind_int64(m_avis, 2, maintenant);
    joue(m_avis);
}
