/*
 * Runs LibreOffice without a display to convert a file, and reads the CSV it produces with a small
 * parser that understands quotes. Each conversion gets a fresh temporary profile, which is removed
 * when the function returns. Failures are reported with ADD_FAILURE and return an empty result
 * instead of throwing, so the calling test goes on.
 */
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

QString filtreCsv()
{
    return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76");
}

QString convertitAvecLibreOffice(const QString& fichier, const QString& filtre, const QString& extension,
                                 const QString& dossier)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "soffice introuvable : scripts/install-deps.sh installe LibreOffice";
        return {};
    }
    // The profile URL passed through -env:UserInstallation stops soffice runs that overlap from
    // sharing one user profile.
    QTemporaryDir profil;
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice,
             {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil.path()).toString(),
              QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
              filtre, QStringLiteral("--outdir"), dossier, fichier});
    // After three minutes the process is killed and waited for before the failure is reported, so
    // no soffice outlives the QProcess.
    if (!lo.waitForFinished(180000)) {
        lo.kill();
        lo.waitForFinished();
        ADD_FAILURE() << "LibreOffice ne répond pas";
        return {};
    }
    // LibreOffice names its output after the input's complete base name, so a.b.xlsx converted
    // with extension csv is looked for as a.b.csv in dossier.
    const QString sortie =
        QDir(dossier).filePath(QFileInfo(fichier).completeBaseName() + QLatin1Char('.') + extension);
    if (lo.exitCode() != 0 || !QFileInfo::exists(sortie)) {
        ADD_FAILURE() << "conversion échouée : " << lo.readAll().toStdString();
        return {};
    }
    return sortie;
}

QList<QStringList> lisCsv(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "CSV illisible : " << chemin.toStdString();
        return {};
    }
    const QString texte = QString::fromUtf8(f.readAll());
    QList<QStringList> lignes;
    QStringList ligne;
    QString champ;
    bool guillemets = false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        // Inside quotes, a doubled quote gives one literal quote and a single quote closes the
        // quoted part; commas and newlines there are kept as text.
        if (guillemets) {
            if (c == QLatin1Char('"') && i + 1 < texte.size() && texte.at(i + 1) == QLatin1Char('"')) {
                champ += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                guillemets = false;
            } else {
                champ += c;
            }
        } else if (c == QLatin1Char('"')) {
            guillemets = true;
        } else if (c == QLatin1Char(',')) {
            ligne << champ;
            champ.clear();
        } else if (c == QLatin1Char('\n')) {
            ligne << champ;
            champ.clear();
            lignes << ligne;
            ligne.clear();
        } else if (c != QLatin1Char('\r')) {
            champ += c;
        }
    }
    // A last line without a final newline is still kept; a file that ends in a newline adds no
    // empty row.
    if (!champ.isEmpty() || !ligne.isEmpty())
        lignes << (ligne << champ);
    return lignes;
}
