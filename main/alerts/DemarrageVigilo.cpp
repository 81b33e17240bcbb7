/*
 * Controls when Vigilo starts. A one-line flag file in the application folder decides whether
 * Kalvo launches it, and a desktop entry in the user's autostart folder makes the session start
 * it. The program path is escaped twice: first as one quoted Exec argument, then as a
 * desktop-entry string value. This double escaping lets the written entry parse back to the same
 * path.
 */
#include "main/alerts/DemarrageVigilo.h"

#include "common/LanceProgramme.h"
#include "common/SettingsFile.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace Alertes {

namespace {

const QString kDrapeau = QStringLiteral("tagalerte.txt");
const QString kEntree = QStringLiteral("Vigilo.desktop");

// Valeur de type chaîne d'une entrée de bureau : barres obliques inverses et fins de ligne échappées.
QString chaineEntree(const QString& texte)
{
    QString sortie;
    for (const QChar c : texte) {
        if (c == u'\\')
            sortie += QStringLiteral("\\\\");
        else if (c == u'\n')
            sortie += QStringLiteral("\\n");
        else if (c == u'\r')
            sortie += QStringLiteral("\\r");
        else if (c == u'\t')
            sortie += QStringLiteral("\\t");
        else
            sortie += c;
    }
    return sortie;
}

// Un argument de Exec entre guillemets, caractères réservés échappés, et "%" doublé, pour qu'un
// chemin à blancs ou à guillemets reste un seul argument, sans rien d'autre.
QString argumentExec(const QString& chemin)
{
    QString cite;
    for (const QChar c : chemin) {
        // Double quote, backquote, dollar and backslash get a leading backslash inside the quotes,
        // and "%" is doubled because Exec treats it as the start of a field code.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            cite += u'\\';
        if (c == u'%')
            cite += u'%';
        cite += c;
    }
    // The string escaping runs on the already quoted text, for example /x$y becomes "/x\$y" and is
    // then written as "/x\\$y".
    return chaineEntree(u'"' + cite + u'"');
}

} // namespace

bool lanceVigilo(const QString& dossier)
{
    const SettingsFile drapeau(dossier, kDrapeau);
    const std::optional<QStringList> lu = drapeau.read();
    if (!lu) {
        drapeau.write({QStringLiteral("oui")});
        return true;
    }
    if (SettingsFile::line(*lu, 0) == u"oui") {
        lanceProgramme(QStringLiteral("Vigilo"));
        return true;
    }
    // Any first line other than exactly "oui", with no trimming and case included, rewrites the
    // flag as "non".
    drapeau.write({QStringLiteral("non")});
    return false;
}

void ecritDrapeauVigilo(const QString& dossier, bool coche)
{
    SettingsFile(dossier, kDrapeau).writeIfExists({coche ? QStringLiteral("oui") : QStringLiteral("non")});
}

QString SpecialFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString CreFicLien(const QString& cible, const QString& dossierTravail)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vigilo\n"
                          "Comment=\n"
                          "Exec=") +
           argumentExec(cible) + QStringLiteral("\nPath=") + chaineEntree(dossierTravail) +
           QStringLiteral("\nTerminal=false\n");
}

bool AjouterRaccourci(const QString& dossier)
{
    // The autostart folder is created when it is absent; if that fails, no entry is written.
    if (!QDir().mkpath(SpecialFolder()))
        return false;
    QSaveFile entree(QDir(SpecialFolder()).filePath(kEntree));
    const QByteArray contenu = CreFicLien(QDir(dossier).filePath(QStringLiteral("Vigilo")), dossier).toUtf8();
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any previous entry in place.
    return entree.open(QIODevice::WriteOnly) && entree.write(contenu) == contenu.size() && entree.commit();
}

void SupprimerRaccourci()
{
    // The result of the removal is ignored, so a missing entry is not reported.
    QFile::remove(QDir(SpecialFolder()).filePath(kEntree));
}

bool TesteRaccourci()
{
    return QFileInfo::exists(QDir(SpecialFolder()).filePath(kEntree));
}

} // namespace Alertes
