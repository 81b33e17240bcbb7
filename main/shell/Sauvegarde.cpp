/*
 * Manages the backup folder and its settings files, the full table backup, and the replacement of
 * a table or workbook file. A backup builds sauvetables.nouveau and copies and checks every table
 * and workbook into it. It then swaps the new folder in for sauvetables by renaming, keeping the
 * previous copy as sauvetables.ancien until that copy is filed by date under sauvetables.anciennes
 * and pruned. repriseInterrompue tidies up after a killed backup. Table restores copy into a
 * hidden temporary file and rename it over the table.
 */
#include "main/shell/Sauvegarde.h"

#include "main/refunds/ExportRembours.h"
#include "main/shell/ClasseurXls.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"
#include "main/shell/VerificationTables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace Sauvegardes {

namespace {

// These settings files are relative to the application folder and are read and written through
// SettingsFile.
const QString kCheminSauvegarde = QStringLiteral("params/chemsav.txt");
const QString kModeSauvegarde = QStringLiteral("params/save.txt");
const QString kNombreAnciennes = QStringLiteral("params/nbsauvegardes.txt");

fs::path cheminNatif(const QString& chemin)
{
    // Goes through QFile::encodeName so std::filesystem sees the same bytes as Qt's own file
    // calls.
    return fs::path(QFile::encodeName(chemin).toStdString());
}

QString messageSysteme(const std::error_code& ec)
{
    return QString::fromLocal8Bit(ec.message().c_str());
}

// The test ignores case, so PRODUITS.DB counts as a table.
bool estTable(const QString& nom)
{
    return nom.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ||
           nom.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

// Journal d'une table : son contenu validé est déjà dans la copie faite par le moteur ;
// le copier à côté ferait rejouer une écriture inachevée sur la copie.
bool estJournalDeTable(const QString& nom)
{
    // A name counts as a journal only if removing one of these suffixes leaves a table name. The
    // same suffix on any other file gets the file copied.
    for (const QString& suffixe : sqlitesupport::suffixesAnnexes()) {
        if (nom.endsWith(suffixe, Qt::CaseInsensitive))
            return estTable(nom.left(nom.size() - suffixe.size()));
    }
    return false;
}

void supprimeArbre(const fs::path& dossier)
{
    std::error_code ec;
    // symlink_status means a link to a directory is removed as a link and never followed. A
    // missing path or a plain file returns at once.
    if (fs::symlink_status(dossier, ec).type() != fs::file_type::directory)
        return;
    // Ici c'est le droit d'écriture du dossier, non l'attribut du fichier, qui permet
    // de supprimer un fichier en lecture seule.
    fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::add, ec);
    // Entries are listed first and removed afterwards, so removal does not disturb the iterator.
    // Errors stop the listing and are not reported.
    std::vector<fs::path> entrees;
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec))
        entrees.push_back(it->path());
    for (const fs::path& entree : entrees) {
        if (fs::symlink_status(entree, ec).type() == fs::file_type::directory)
            supprimeArbre(entree);
        else
            fs::remove(entree, ec);
    }
    fs::remove(dossier, ec);
}

} // namespace

Sauvegarde::Sauvegarde(QString appFolder)
    : m_appFolder(std::move(appFolder))
{
}

QString Sauvegarde::dossierSauvegarde() const
{
    // An empty setting means the application folder itself. A relative setting is resolved under
    // that folder: "../sav" becomes the sibling folder sav after cleanPath.
    return QDir::cleanPath(m_cheminSauvegarde.isEmpty() ? m_appFolder
                                                        : QDir(m_appFolder).filePath(m_cheminSauvegarde));
}

QString Sauvegarde::dossierSauvetables() const
{
    return dossierSauvegarde() + QStringLiteral("/sauvetables");
}

QString Sauvegarde::dossierAnciennes() const
{
    return dossierSauvetables() + QStringLiteral(".anciennes");
}

QStringList Sauvegarde::anciennesSauvegardes() const
{
    // Reverse name order puts the newest dated folder first. elagueAnciennes and
    // copieSaineLaPlusRecente depend on this order.
    return QDir(dossierAnciennes()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
}

bool Sauvegarde::dossierSauvegardeUtilisable() const
{
    const QFileInfo dossier(dossierSauvegarde());
    // Execute permission is required because a directory without search permission cannot have its
    // entries opened.
    return dossier.isDir() && dossier.isReadable() && dossier.isWritable() && dossier.isExecutable();
}

void Sauvegarde::InitialiseCheminSauvegarde()
{
    const QStringList lignes = SettingsFile(m_appFolder, kCheminSauvegarde).readWithDefault({m_appFolder});
    m_cheminSauvegarde = SettingsFile::line(lignes, 0);
}

void Sauvegarde::InitialiseSauvegarde()
{
    const SettingsFile fichier(m_appFolder, kModeSauvegarde);
    bool lu = false;
    int mode = 0;
    // A missing file or a non-numeric first line rewrites the file with the current m_mode instead
    // of changing it.
    if (const std::optional<QStringList> lignes = fichier.read())
        mode = SettingsFile::line(*lignes, 0).trimmed().toInt(&lu);
    // Une valeur autre que 0 ou 1 se lit 0 : la case cochée et la question à la sortie vont ensemble.
    if (lu)
        m_mode = mode == 1 ? 1 : 0;
    else
        fichier.write({QString::number(m_mode)});
}

void Sauvegarde::SauveSauvegarde(bool caseCochee)
{
    m_mode = caseCochee ? 0 : 1;
    SettingsFile(m_appFolder, kModeSauvegarde).writeIfExists({QString::number(m_mode)});
}

QString Sauvegarde::EnregistreCheminSauvegarde(const QString& chemin)
{
    // The setting is written before the folder is created, so it is saved even when creation then
    // fails and throws.
    const QString retenu = chemin.isEmpty() ? m_appFolder : chemin;
    SettingsFile(m_appFolder, kCheminSauvegarde).write({retenu});
    m_cheminSauvegarde = retenu;
    const QString dossier = QDir(m_appFolder).filePath(retenu);
    if (!QFileInfo(dossier).isDir()) {
        std::error_code ec;
        // ec is not consulted. Success is judged by checking again that the folder exists.
        fs::create_directories(cheminNatif(dossier), ec);
        if (!QFileInfo(dossier).isDir())
            throw SettingsError(QStringLiteral("Impossible de créer ") + retenu, dossier);
    }
    return retenu;
}

int Sauvegarde::nombreAnciennesAGarder() const
{
    try {
        const QStringList lignes = SettingsFile(m_appFolder, kNombreAnciennes)
                                       .readWithDefault({QString::number(kAnciennesParDefaut)});
        bool lu = false;
        const int nombre = SettingsFile::line(lignes, 0).trimmed().toInt(&lu);
        // A negative or non-numeric value falls back to kAnciennesParDefaut. A value of 0 keeps no
        // older copy.
        return lu && nombre >= 0 ? nombre : kAnciennesParDefaut;
    } catch (const SettingsError&) {
        return kAnciennesParDefaut;
    }
}

// Une sauvegarde tuée entre ses renommages laisse sauvetables.ancien : c'est une copie
// complète et vérifiée, qui reprend sa place ou rejoint les anciennes.
void Sauvegarde::repriseInterrompue() const
{
    const QString cible = dossierSauvetables();
    const QString ancien = cible + QStringLiteral(".ancien");
    std::error_code ec;
    // If sauvetables is gone, .ancien is renamed back into its place. Otherwise .ancien is filed
    // with the older copies. A leftover .nouveau is deleted in every case.
    if (!QFileInfo::exists(cible) && QFileInfo(ancien).isDir())
        fs::rename(cheminNatif(ancien), cheminNatif(cible), ec);
    else if (QFileInfo(ancien).isDir())
        rangeAncienne(ancien);
    Deltree(cible + QStringLiteral(".nouveau"));
}

// Range une copie remplacée sous la date où elle a été faite ; si le rangement échoue,
// elle reste où elle est et la sauvegarde suivante réessaie.
void Sauvegarde::rangeAncienne(const QString& dossier) const
{
    // Le dossier vide créé au démarrage n'est pas une sauvegarde.
    if (QDir(dossier).isEmpty()) {
        Deltree(dossier);
        return;
    }
    const QString anciennes = dossierAnciennes();
    QDir().mkpath(anciennes);
    // The copy is named after its modification time to the minute. A second copy in the same
    // minute gets the suffix _2, a third _3.
    const QString date = QFileInfo(dossier).lastModified().toString(QStringLiteral("yyyy-MM-dd_HH-mm"));
    QString nom = date;
    for (int n = 2; QFileInfo::exists(anciennes + QLatin1Char('/') + nom); ++n)
        nom = date + QLatin1Char('_') + QString::number(n);
    std::error_code ec;
    fs::rename(cheminNatif(dossier), cheminNatif(anciennes + QLatin1Char('/') + nom), ec);
}

void Sauvegarde::elagueAnciennes() const
{
    const QStringList anciennes = anciennesSauvegardes();
    // Keeps the first N names of the newest-first list and deletes the rest: N = 3 with 5 copies
    // removes the two oldest.
    for (qsizetype i = nombreAnciennesAGarder(); i < anciennes.size(); ++i)
        Deltree(dossierAnciennes() + QLatin1Char('/') + anciennes.at(i));
}

void Sauvegarde::SauvegardeTables(const Progression& progression) const
{
    const QString source = QDir::cleanPath(m_appFolder + QStringLiteral("/tables"));
    const QString cible = dossierSauvetables();
    const QString nouveau = cible + QStringLiteral(".nouveau");
    const QString ancien = cible + QStringLiteral(".ancien");
    std::error_code ec;

    if (!dossierSauvegardeUtilisable())
        throw SauvegardeError(
            QStringLiteral("Le dossier de sauvegarde « %1 » n'existe pas ou ne peut pas être lu.")
                .arg(dossierSauvegarde()));
    // This runs before .nouveau is built, so an earlier interrupted backup neither blocks this run
    // nor is lost.
    repriseInterrompue();

    const QDir dossierSource(source);
    if (!dossierSource.exists())
        throw SauvegardeError(QStringLiteral("Dossier introuvable : ") + source);
    QStringList fichiers;
    for (const QString& nom : dossierSource.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!estJournalDeTable(nom))
            fichiers << nom;
    }

    fs::create_directory(cheminNatif(nouveau), ec);
    if (!QFileInfo(nouveau).isDir())
        throw SauvegardeError(messageSysteme(ec));
    // Every failure from here on removes the partial .nouveau before throwing, so sauvetables
    // itself is untouched by a failed run.
    auto echec = [&](const QString& message) {
        Deltree(nouveau);
        throw SauvegardeError(message);
    };

    // Toutes les tables sont copiées et vérifiées, pour les nommer toutes si plusieurs sont abîmées.
    QStringList endommagees;
    const int total = int(fichiers.size());
    for (int i = 0; i < total; ++i) {
        const QString& nom = fichiers.at(i);
        if (progression)
            progression(i, total, nom);
        const QString de = source + QLatin1Char('/') + nom;
        const QString vers = nouveau + QLatin1Char('/') + nom;
        if (estTable(nom)) {
            QString erreur;
            try {
                sqlitesupport::copieTable(de, vers);
            } catch (const EngineError& e) {
                erreur = e.message();
            }
            // A copy error on a source the checker finds sound aborts at once. A source it finds
            // damaged is only recorded, so every damaged table is named together.
            if (!erreur.isEmpty() && raisonEndommagement(de).isEmpty())
                echec(nom + QStringLiteral(" : ") + erreur);
            // A copy that succeeded is checked as well, so damage in the written copy is also
            // reported.
            if (!erreur.isEmpty() || !raisonEndommagement(vers).isEmpty())
                endommagees << QStringLiteral(
                                   "La table %1 est endommagée : la sauvegarde précédente est conservée.")
                                   .arg(QFileInfo(nom).completeBaseName());
        } else {
            QFile fichier(de);
            if (!fichier.copy(vers))
                echec(nom + QStringLiteral(" : ") + fichier.errorString());
        }
    }
    for (const QString& nom : {Remboursements::kClasseurArchives, Remboursements::kClasseurCopie}) {
        const QString de = QDir(m_appFolder).filePath(nom);
        if (!QFileInfo::exists(de))
            continue;
        try {
            // Each workbook is parsed before copying, so a damaged one is reported and not copied.
            // Missing workbooks are skipped.
            Classeurs::LitXls(de);
        } catch (const Classeurs::ErreurClasseur&) {
            endommagees << QStringLiteral(
                               "Le tableau %1 est endommagé : la sauvegarde précédente est conservée.")
                               .arg(nom);
            continue;
        }
        QFile fichier(de);
        if (!fichier.copy(nouveau + QLatin1Char('/') + nom))
            echec(nom + QStringLiteral(" : ") + fichier.errorString());
    }
    // Any damage aborts the whole backup and keeps the previous sauvetables. The message has one
    // line per damaged item.
    if (!endommagees.isEmpty())
        echec(endommagees.join(QLatin1Char('\n')));

    // La copie précédente n'est écartée qu'une fois la nouvelle complète et vérifiée.
    const bool avaitAncienne = QFileInfo::exists(cible);
    if (avaitAncienne) {
        // Two renames swap the copies. If the second rename fails, the first is undone to put
        // sauvetables back.
        fs::rename(cheminNatif(cible), cheminNatif(ancien), ec);
        if (ec)
            echec(messageSysteme(ec));
    }
    fs::rename(cheminNatif(nouveau), cheminNatif(cible), ec);
    if (ec) {
        std::error_code retour;
        if (avaitAncienne)
            fs::rename(cheminNatif(ancien), cheminNatif(cible), retour);
        echec(messageSysteme(ec));
    }
    if (avaitAncienne)
        rangeAncienne(ancien);
    // Pruning and the final progress call happen only after a successful swap.
    elagueAnciennes();
    if (progression)
        progression(total, total, QString());
}

bool Sauvegarde::RemplaceFichierTable(const QString& fichierTable, const QString& modele) const
{
    // A missing template or copy returns false before the table file is touched.
    if (!QFileInfo(modele).isFile())
        return false;
    const QFileInfo table(fichierTable);
    // The temporary file is hidden in the table's own folder, as .produits.db.restauration, so the
    // final rename stays on one file system.
    const QString provisoire =
        table.absolutePath() + QStringLiteral("/.") + table.fileName() + QStringLiteral(".restauration");
    QFile::remove(provisoire);
    try {
        sqlitesupport::copieTable(modele, provisoire);
    } catch (const EngineError& e) {
        QFile::remove(provisoire);
        throw SauvegardeError(table.fileName() + QStringLiteral(" : ") + e.message());
    }
    // La table est fermée : un journal resté là serait rejoué sur le fichier remplacé.
    sqlitesupport::supprimeFichiersAnnexes(table.absoluteFilePath());
    std::error_code ec;
    // The rename puts the new file in place in one step. On failure, the temporary copy is removed
    // before throwing.
    fs::rename(cheminNatif(provisoire), cheminNatif(table.absoluteFilePath()), ec);
    if (ec) {
        QFile::remove(provisoire);
        throw SauvegardeError(table.fileName() + QStringLiteral(" : ") + messageSysteme(ec));
    }
    return true;
}

bool Sauvegarde::RestaureTable(Table& table, const QString& dossierCopie) const
{
    const QString nom = QFileInfo(table.filePath()).fileName();
    const QString copie = dossierCopie + QLatin1Char('/') + nom;
    // A damaged copy is refused before the table is closed. A missing copy passes this check and
    // makes RemplaceFichierTable return false.
    if (QFileInfo(copie).isFile() && !raisonEndommagement(copie).isEmpty())
        throw SauvegardeError(
            QStringLiteral("La copie de la table %1 est endommagée : la table n'a pas été restaurée.")
                .arg(QFileInfo(nom).completeBaseName()));
    table.close();
    bool restauree = false;
    try {
        restauree = RemplaceFichierTable(table.filePath(), copie);
    } catch (...) {
        // The table is reopened whatever RemplaceFichierTable throws, and the exception then
        // continues to the caller.
        table.open();
        throw;
    }
    table.open();
    return restauree;
}

bool Sauvegarde::RemplaceClasseur(const QString& source, const QString& nom) const
{
    QFile fichier(source);
    if (!fichier.exists())
        return false;
    try {
        // The source is parsed first, so an unreadable workbook never replaces the current one.
        Classeurs::LitXls(source);
    } catch (const Classeurs::ErreurClasseur& e) {
        throw SauvegardeError(e.message() + QStringLiteral(" Le tableau %1 n'a pas été remplacé.").arg(nom));
    }
    if (!fichier.open(QIODevice::ReadOnly))
        throw SauvegardeError(source + QStringLiteral(" : ") + fichier.errorString());
    const QByteArray octets = fichier.readAll();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old workbook in place.
    QSaveFile cible(QDir(m_appFolder).filePath(nom));
    if (!cible.open(QIODevice::WriteOnly) || cible.write(octets) != octets.size() || !cible.commit())
        throw SauvegardeError(nom + QStringLiteral(" : ") + cible.errorString());
    return true;
}

QString Sauvegarde::copieSaineLaPlusRecente(const QString& nomFichier) const
{
    repriseInterrompue();
    // Looks in the current copy first, then in the older copies from newest to oldest. Returns the
    // first folder whose file exists and passes the damage check, or empty if none does.
    QStringList copies{dossierSauvetables()};
    for (const QString& ancienne : anciennesSauvegardes())
        copies << dossierAnciennes() + QLatin1Char('/') + ancienne;
    for (const QString& copie : copies) {
        const QString fichier = copie + QLatin1Char('/') + nomFichier;
        if (QFileInfo(fichier).isFile() && raisonEndommagement(fichier).isEmpty())
            return copie;
    }
    return {};
}

void Sauvegarde::Deltree(const QString& chemin)
{
    supprimeArbre(cheminNatif(chemin));
}

} // namespace Sauvegardes
