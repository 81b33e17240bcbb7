#include "main/shell/SqliteSupport.h"

#include <QChar>
#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <array>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sqlitesupport {

namespace {

// Décode un point de code UTF-8 ; une séquence invalide est lue octet par octet.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    if (end - p < extra)
        return c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

char32_t folded(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    return QChar::toCaseFolded(cp);
}

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareCaseInsensitive(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// Majuscules d'un point de code non ASCII, en UTF-8, telles que les donne QString::toUpper
// (ß donne SS, ﬁ donne FI) : ce changement de casse ne dépend pas des voisins, si bien
// qu'un texte en majuscules est la suite des majuscules de ses points de code. Gardées par
// fil : un nom compte peu de lettres accentuées différentes.
const std::string& majusculesDe(char32_t cp)
{
    thread_local std::unordered_map<char32_t, std::string> connues;
    auto it = connues.find(cp);
    if (it == connues.end()) {
        const char32_t un[] = {cp};
        it = connues.emplace(cp, QString::fromUcs4(un, 1).toUpper().toStdString()).first;
    }
    return it->second;
}

// Les points de code de deux octets (latin accentué, grec, cyrillique…), ceux des noms de
// produits, ont leurs majuscules dans une table faite une fois : ni recherche ni copie par lettre.
struct MajusculeCourte
{
    unsigned char taille = 0;
    char octets[7] = {};
};

const std::array<MajusculeCourte, 0x800>& majusculesDeuxOctets()
{
    static const std::array<MajusculeCourte, 0x800> table = [] {
        std::array<MajusculeCourte, 0x800> t{};
        for (char32_t cp = 0x80; cp < 0x800; ++cp) {
            const std::string& m = majusculesDe(cp);
            // Aucune ne dépasse six octets (ΐ donne trois lettres grecques) ; gardé par prudence.
            if (m.size() <= sizeof t[cp].octets) {
                t[cp].taille = static_cast<unsigned char>(m.size());
                std::memcpy(t[cp].octets, m.data(), m.size());
            }
        }
        return t;
    }();
    return table;
}

// Texte UTF-8 en majuscules dans `tampon`, comme QString::fromUtf8(...).toUpper().toUtf8(), rendu
// dans `resultat` ; faux sur une séquence invalide, que QString remplacerait. Le tampon ne fait
// que grandir : une lettre de deux ou trois octets donne au plus trois fois plus (et la copie
// d'une lettre de la table déborde d'un octet au plus).
bool enMajuscules(const unsigned char* p, const unsigned char* fin, std::vector<char>& tampon,
                  std::string_view& resultat)
{
    const auto& deuxOctets = majusculesDeuxOctets();
    const auto agrandis = [&](size_t besoin) {
        if (tampon.size() < besoin)
            tampon.resize(besoin);
    };
    agrandis(size_t(fin - p) * 3 + sizeof(MajusculeCourte::octets));
    char* o = tampon.data();
    while (p < fin) {
        if (*p < 0x80) {
            const unsigned char c = *p++;
            *o++ = char(c >= 'a' && c <= 'z' ? c - 32 : c);
            continue;
        }
        const unsigned char* debut = p;
        const char32_t cp = nextCodePoint(p, fin);
        if (p - debut == 1 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp < (p - debut == 2   ? 0x80u
                  : p - debut == 3 ? 0x800u
                                   : 0x10000u))
            return false;
        if (cp < 0x800 && deuxOctets[cp].taille > 0) {
            std::memcpy(o, deuxOctets[cp].octets, sizeof deuxOctets[cp].octets);
            o += deuxOctets[cp].taille;
            continue;
        }
        const std::string& m = majusculesDe(cp);
        // Plus de trois fois la place de la lettre lue : la suite ne tiendrait plus.
        if (m.size() > size_t(p - debut) * 3) {
            const size_t place = size_t(o - tampon.data());
            agrandis(tampon.size() + m.size());
            o = tampon.data() + place;
        }
        std::memcpy(o, m.data(), m.size());
        o += m.size();
    }
    resultat = std::string_view(tampon.data(), size_t(o - tampon.data()));
    return true;
}

// CONTIENT(texte, cherché) : vrai quand les majuscules de `texte` contiennent `cherché`, déjà
// en majuscules. Rien n'est alloué par ligne : c'est le filtre de la recherche dans les listes.
void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texte = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    const auto* cherche = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const std::string_view aiguille(cherche, size_t(sqlite3_value_bytes(argv[1])));
    thread_local std::vector<char> tampon;
    thread_local std::string repli;
    std::string_view majuscules;
    if (!enMajuscules(texte, texte + n, tampon, majuscules)) {
        repli = QString::fromUtf8(reinterpret_cast<const char*>(texte), n).toUpper().toStdString();
        majuscules = repli;
    }
    sqlite3_result_int(ctx, majuscules.find(aiguille) != std::string_view::npos ? 1 : 0);
}

EngineError engineError(sqlite3* db)
{
    if (!db)
        return EngineError(messageMoteur(SQLITE_NOMEM, QStringLiteral("out of memory")));
    return EngineError(messageMoteur(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))));
}

// Cause en français d'un code étendu, à défaut de son code principal ; vide si inconnu.
QString causeEnFrancais(int codeEtendu)
{
    switch (codeEtendu) {
    case SQLITE_CANTOPEN_ISDIR:
        return QStringLiteral("le nom désigne un dossier et non un fichier");
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("cette valeur existe déjà dans la table (clé en double)");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("un champ obligatoire est vide");
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("le fichier de la table a été déplacé ou supprimé pendant son utilisation");
    case SQLITE_IOERR_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_IOERR_SHORT_READ:
        return QStringLiteral("la table est endommagée : son fichier est tronqué");
    default:
        break;
    }
    switch (codeEtendu & 0xFF) {
    case SQLITE_CORRUPT:
        return QStringLiteral("la table est endommagée");
    case SQLITE_NOTADB:
        return QStringLiteral("le fichier n'est pas une table ou il est endommagé");
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_CANTOPEN:
        return QStringLiteral("le fichier ne peut pas être ouvert (absent, ou dossier inaccessible)");
    case SQLITE_READONLY:
        return QStringLiteral("la table ne peut pas être modifiée (fichier ou dossier en lecture seule)");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("accès refusé");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la table est verrouillée par un autre programme");
    case SQLITE_IOERR:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case SQLITE_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_TOOBIG:
        return QStringLiteral("la valeur est trop grande");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("la valeur enfreint une règle de la table");
    case SQLITE_MISMATCH:
        return QStringLiteral("la valeur n'est pas du type du champ");
    case SQLITE_PROTOCOL:
        return QStringLiteral("la table est verrouillée par un autre programme");
    default:
        return {};
    }
}

} // namespace

int compareCaseInsensitive(const char* a, int na, const char* b, int nb)
{
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    const auto ea = pa + na;
    const auto eb = pb + nb;
    while (pa < ea && pb < eb) {
        const char32_t ca = folded(nextCodePoint(pa, ea));
        const char32_t cb = folded(nextCodePoint(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    return pb < eb ? -1 : 0;
}

QString messageMoteur(int codeEtendu, const QString& texteTechnique)
{
    const QString cause = causeEnFrancais(codeEtendu);
    if (cause.isEmpty())
        return texteTechnique;
    return cause + QStringLiteral(" (") + texteTechnique + QLatin1Char(')');
}

// Journal en écriture anticipée : une validation ajoute ses pages au journal sans synchroniser
// le disque ; le journal est synchronisé à chaque report dans le fichier (fermeture, ou toutes
// les 1000 pages). Une coupure de courant peut perdre les dernières validations, jamais rendre
// le fichier incohérent. Sans ce mode (fichier illisible, disque qui le refuse), on garde la
// synchronisation complète.
void passeEnJournalAnticipe(sqlite3* db)
{
    if (sqlite3_db_readonly(db, "main") != 0)
        return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &st, nullptr) != SQLITE_OK)
        return;
    const bool anticipe = sqlite3_step(st) == SQLITE_ROW &&
                          qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (anticipe)
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
}

QString quoteIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

namespace {

quint64 s_generationEcritures = 0;

void suitLesEcritures(sqlite3* db)
{
    // Le crochet de validation rend 0 : la validation suit son cours.
    sqlite3_commit_hook(
        db, [](void*) { return ++s_generationEcritures, 0; }, nullptr);
    sqlite3_rollback_hook(
        db, [](void*) { ++s_generationEcritures; }, nullptr);
}

} // namespace

quint64 generationEcritures()
{
    return s_generationEcritures;
}

sqlite3* openConnection(const QString& path, OpenMode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        EngineError error = engineError(db);
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    // Un autre programme qui écrit dans le fichier : on patiente un peu avant d'échouer.
    sqlite3_busy_timeout(db, 500);
    // Lecture des pages par projection en mémoire : les parcours d'index évitent un appel
    // système par page.
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    sqlite3_create_collation(db, kCaseInsensitiveCollation, SQLITE_UTF8, nullptr, collate);
    sqlite3_create_function(db, kContainsFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            containsFunction, nullptr, nullptr);
    suitLesEcritures(db);
    return db;
}

void copieTable(const QString& source, const QString& cible)
{
    sqlite3* lecture = nullptr;
    sqlite3* ecriture = nullptr;
    const auto fermeture = qScopeGuard([&] {
        sqlite3_close(lecture);
        sqlite3_close(ecriture);
        ++s_generationEcritures;
    });
    const auto echec = [](int rc) {
        return EngineError(messageMoteur(rc, QString::fromUtf8(sqlite3_errstr(rc))));
    };
    int rc = sqlite3_open_v2(source.toUtf8().constData(), &lecture, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        throw echec(rc);
    rc = sqlite3_open_v2(cible.toUtf8().constData(), &ecriture, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         nullptr);
    if (rc != SQLITE_OK)
        throw echec(rc);
    sqlite3_backup* copie = sqlite3_backup_init(ecriture, "main", lecture, "main");
    if (!copie)
        throw engineError(ecriture);
    // Une écriture en cours ailleurs tient le fichier un instant : on attend qu'elle finisse.
    int attentes = 0;
    do {
        rc = sqlite3_backup_step(copie, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++attentes <= 200)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attentes <= 200));
    sqlite3_backup_finish(copie);
    if (rc != SQLITE_DONE)
        throw echec(rc);
    // La copie est un fichier seul, sans journal à côté : lisible en lecture seule partout et
    // copiable tel quel. La source en journal anticipé lui a transmis ce mode.
    char* message = nullptr;
    if (sqlite3_exec(ecriture, "PRAGMA journal_mode = DELETE", nullptr, nullptr, &message) != SQLITE_OK) {
        const QString texte = QString::fromUtf8(message ? message : sqlite3_errmsg(ecriture));
        sqlite3_free(message);
        throw EngineError(messageMoteur(sqlite3_extended_errcode(ecriture), texte));
    }
}

const QStringList& suffixesAnnexes()
{
    static const QStringList suffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                         QStringLiteral("-shm")};
    return suffixes;
}

void supprimeFichiersAnnexes(const QString& cheminTable)
{
    for (const QString& suffixe : suffixesAnnexes())
        QFile::remove(cheminTable + suffixe);
}

void finalizeStatements(StatementCache& cache)
{
    cache.clear();
}

void closeConnection(sqlite3* db, StatementCache& cache, bool journalOrdinaire)
{
    finalizeStatements(cache);
    fermeConnexion(db, journalOrdinaire);
}

void fermeConnexion(sqlite3* db, bool journalOrdinaire)
{
    // Report du journal anticipé dans le fichier, précédé de sa synchronisation : ce qui a été
    // validé est sur le disque quand la table est fermée. La dernière connexion au fichier fait
    // en plus disparaître le journal ; une autre encore ouverte empêche le retour au journal
    // ordinaire, qui échoue alors sans rien changer.
    if (db && sqlite3_db_readonly(db, "main") == 0) {
        if (!journalOrdinaire ||
            sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
}

// ---------------------------------------------------------------------------

Statement::Statement(sqlite3* db, const QString& sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::fail() const
{
    throw engineError(m_db);
}

void Statement::bind(const QVariantList& params)
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, n, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(m_stmt, n, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const EngineError error = engineError(m_db);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

QVariant Statement::value(int column, FieldType type) const
{
    if (isNull(column))
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return text(column);
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        return int(integer(column));
    case FieldType::Currency:
        return real(column);
    case FieldType::Date: {
        // Les dates sont écrites AAAA-MM-JJ : lues sans passer par l'analyse générale de Qt.
        const auto* p = sqlite3_column_text(m_stmt, column);
        const int n = sqlite3_column_bytes(m_stmt, column);
        const auto chiffres = [p](int debut, int nombre) {
            int v = 0;
            for (int i = debut; i < debut + nombre; ++i) {
                if (p[i] < '0' || p[i] > '9')
                    return -1;
                v = v * 10 + (p[i] - '0');
            }
            return v;
        };
        if (n == 10 && p[4] == '-' && p[7] == '-') {
            const int a = chiffres(0, 4), m = chiffres(5, 2), j = chiffres(8, 2);
            if (a >= 0 && m >= 0 && j >= 0)
                return QDate(a, m, j);
        }
        return QDate::fromString(text(column), Qt::ISODate);
    }
    case FieldType::Graphic: {
        const void* blob = sqlite3_column_blob(m_stmt, column);
        return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(m_stmt, column));
    }
    }
    return {};
}

void Statement::valueInto(int column, FieldType type, QVariant& out) const
{
    // Une passe relit chaque champ dans la même case : sans nouvelle allocation par ligne.
    if ((type == FieldType::String || type == FieldType::Memo) && out.typeId() == QMetaType::QString &&
        !isNull(column)) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const int n = sqlite3_column_bytes(m_stmt, column);
        QString& chaine = *static_cast<QString*>(out.data());
        if (chaine.isDetached() && chaine.capacity() >= n) {
            thread_local QStringDecoder utf8(QStringConverter::Utf8,
                                             QStringConverter::Flag::Stateless |
                                                 QStringConverter::Flag::ConvertInitialBom);
            chaine.resize(n);
            const QChar* fin = utf8.appendToBuffer(chaine.data(), QByteArrayView(p, n));
            chaine.truncate(fin - chaine.constData());
            return;
        }
    }
    out = value(column, type);
}

// ---------------------------------------------------------------------------

Connection::Connection(const QString& path, OpenMode mode)
    : m_db(openConnection(path, mode))
    , m_owned(true)
{
}

Connection::Connection(sqlite3* borrowed)
    : m_db(borrowed)
{
}

Connection::~Connection()
{
    if (m_owned)
        fermeConnexion(m_db);
}

void Connection::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw EngineError(messageMoteur(sqlite3_extended_errcode(m_db), text));
    }
}

} // namespace sqlitesupport
