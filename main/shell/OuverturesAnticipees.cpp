/*
 * Pre-opens SQLite files read-write and reads their schema, handing out paths one at a time to
 * worker threads, or doing the work in the constructor when fils is 0. A file's identity is
 * recorded before the work, checked after it, and checked again when reprend claims the
 * connection, so a file that changed in between is left to the normal open. m_verrou guards the
 * queue index and each entry's flags and connection, and m_fait wakes a waiter in prend.
 */
#include "main/shell/OuverturesAnticipees.h"

#include "main/shell/SqliteSupport.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace {

// Points at the live instance so the static reprend can find it. The destructor clears it before
// joining the threads.
OuverturesAnticipees* s_enCours = nullptr;

// Une connexion qui n'a rien écrit se ferme sans reporter le journal anticipé dans le fichier :
// celui-ci reste tel quel, même quand une autre instance y a écrit (une seconde instance ouvre
// elle aussi d'avance, avant de savoir qu'elle s'arrête).
void fermeSansReport(sqlite3* db)
{
    sqlite3_close_v2(db);
}

} // namespace

OuverturesAnticipees::OuverturesAnticipees(const QStringList& chemins, int fils)
{
    m_entrees.resize(chemins.size());
    for (qsizetype i = 0; i < chemins.size(); ++i)
        m_entrees[i].chemin = chemins[i];
    s_enCours = this;
    if (fils == 0)
        travaille();
    // No more threads than paths are started: one path with fils 2 starts a single thread.
    for (qsizetype i = 0; i < std::min<qsizetype>(fils, chemins.size()); ++i)
        m_fils.emplace_back([this] { travaille(); });
}

OuverturesAnticipees::~OuverturesAnticipees()
{
    s_enCours = nullptr;
    for (std::thread& fil : m_fils)
        fil.join();
    for (Entree& entree : m_entrees)
        if (entree.connexion)
            fermeSansReport(entree.connexion->db);
}

std::optional<OuverturesAnticipees::Identite> OuverturesAnticipees::identite(const QString& chemin)
{
    struct stat etat
    {
    };
    // A missing path or anything that is not a regular file has no identity and is not pre-opened.
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return std::nullopt;
    // The modification time is flattened to nanoseconds: 10 s plus 5 ns gives 10000000005, so two
    // writes within the same second still differ.
    return Identite{.appareil = etat.st_dev,
                    .noeud = etat.st_ino,
                    .taille = etat.st_size,
                    .modificationNs = qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
}

void OuverturesAnticipees::travaille()
{
    for (;;) {
        Entree* entree = nullptr;
        {
            const std::lock_guard garde(m_verrou);
            if (m_suivante == m_entrees.size())
                return;
            // The index is claimed under the lock, so exactly one thread opens each entry.
            entree = &m_entrees[m_suivante++];
        }
        ouvre(*entree);
        {
            const std::lock_guard garde(m_verrou);
            entree->faite = true;
        }
        m_fait.notify_all();
    }
}

// Hors du fil principal : seule l'entrée confiée à ce fil est touchée, sous verrou à la fin.
void OuverturesAnticipees::ouvre(Entree& entree)
{
    const std::optional<Identite> avant = identite(entree.chemin);
    if (!avant)
        return;
    sqlite3* db = nullptr;
    try {
        db = sqlitesupport::openConnection(entree.chemin, sqlitesupport::OpenMode::ReadWrite);
        structuretable::Schema schema = structuretable::readSchema(db, entree.chemin);
        // Identity is checked after the schema is read. If the file changed meanwhile, the
        // connection falls through to be closed rather than kept.
        if (identite(entree.chemin) == avant) {
            const std::lock_guard garde(m_verrou);
            entree.connexion = Connexion{db, std::move(schema)};
            entree.identite = *avant;
            return;
        }
    } catch (const std::exception&) {
        // Table::open refera l'ouverture et en donnera l'erreur.
    }
    if (db)
        fermeSansReport(db);
}

std::optional<OuverturesAnticipees::Connexion> OuverturesAnticipees::reprend(const QString& chemin)
{
    return s_enCours ? s_enCours->prend(chemin) : std::nullopt;
}

std::optional<OuverturesAnticipees::Connexion> OuverturesAnticipees::prend(const QString& chemin)
{
    std::unique_lock garde(m_verrou);
    const auto entree = std::find_if(m_entrees.begin(), m_entrees.end(),
                                     [&](const Entree& e) { return e.chemin == chemin && !e.reprise; });
    if (entree == m_entrees.end())
        return std::nullopt;
    m_fait.wait(garde, [&] { return entree->faite; });
    // The entry is marked taken even when no connection results, so a later request for the same
    // path finds no unclaimed entry.
    entree->reprise = true;
    std::optional<Connexion> connexion = std::exchange(entree->connexion, std::nullopt);
    // A write between pre-opening and claiming changes the size or mtime. The stale connection is
    // then closed and the caller opens the file itself.
    if (connexion && identite(chemin) != entree->identite) {
        fermeSansReport(connexion->db);
        connexion.reset();
    }
    return connexion;
}
