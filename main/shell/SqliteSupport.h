// Mince couche sur l'API C de SQLite pour le moteur de tables : connexions,
// requêtes préparées, interclassement sans casse et recherche en majuscules Unicode.
#pragma once

#include "main/shell/TypesTables.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlitesupport {

// Interclassement insensible à la casse, accents compris (É = é), ordre des points de code repliés.
inline constexpr char kCaseInsensitiveCollation[] = "SANSCASSE";
// Fonction SQL CONTIENT(texte, cherché) : les majuscules Unicode de `texte` contiennent `cherché`,
// donné en majuscules (QString::toUpper).
inline constexpr char kContainsFunction[] = "CONTIENT";

enum class OpenMode { ReadOnly, ReadWrite, Create };

class Statement;
// Requêtes préparées d'une connexion, par texte SQL.
using StatementCache = std::map<QString, std::unique_ptr<Statement>>;

QString quoteIdentifier(const QString& name);

// Message d'un échec du moteur : la cause en français suivie, entre parenthèses, du texte
// technique de SQLite ; ce texte seul quand le code n'a pas de traduction.
QString messageMoteur(int codeEtendu, const QString& texteTechnique);

// Compare deux textes UTF-8 sans égard à la casse (même règle que l'interclassement).
int compareCaseInsensitive(const char* a, int na, const char* b, int nb);

sqlite3* openConnection(const QString& path, OpenMode mode);
// Avance à chaque transaction validée ou annulée par une connexion du moteur, et à chaque fichier
// de table copié ou remplacé : ce qu'une table a lu d'avance n'est plus sûr dès qu'il change.
quint64 generationEcritures();
// Passe la table en journal anticipé (mode gardé dans le fichier), à synchronisation normale.
// Hors de toute transaction ; sans effet sur une connexion en lecture seule.
void passeEnJournalAnticipe(sqlite3* db);

// Copie le fichier de table `source` dans `cible`, créé ou remplacé, par l'API de sauvegarde de
// SQLite : la lecture se fait sous verrou partagé, si bien qu'une copie prise pendant qu'un autre
// programme écrit ne contient que des transactions validées. Lève EngineError.
void copieTable(const QString& source, const QString& cible);
// Fichiers que SQLite tient à côté d'une table : journal, journal anticipé et sa mémoire
// partagée. Restés à côté d'un fichier remplacé, ils seraient rejoués sur le nouveau.
const QStringList& suffixesAnnexes();
void supprimeFichiersAnnexes(const QString& cheminTable);
void finalizeStatements(StatementCache& cache);
// `journalOrdinaire` : la connexion a écrit ; si elle est la dernière sur le fichier, celui-ci
// revient au journal ordinaire, qu'une ouverture suivante lit sans créer ni effacer de fichiers.
void closeConnection(sqlite3* db, StatementCache& cache, bool journalOrdinaire = false);
// Ferme une connexion après avoir reporté dans le fichier ce qu'elle a écrit.
void fermeConnexion(sqlite3* db, bool journalOrdinaire = false);

class Statement
{
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const QVariantList& params);
    bool step(); // vrai tant qu'une ligne est disponible
    void reset();
    void run()
    {
        step();
        reset();
    }

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QVariant value(int column, FieldType type) const;
    // La même valeur, rangée dans out : un texte y est décodé sur place quand out tient déjà une
    // chaîne que personne d'autre ne partage et assez grande.
    void valueInto(int column, FieldType type, QVariant& out) const;

private:
    [[noreturn]] void fail() const;
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Connexion possédée (fichier ouvert puis refermé) ou empruntée à une table ouverte.
class Connection
{
public:
    Connection(const QString& path, OpenMode mode);
    explicit Connection(sqlite3* borrowed);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const QString& sql);

private:
    sqlite3* m_db = nullptr;
    bool m_owned = false;
};

} // namespace sqlitesupport
