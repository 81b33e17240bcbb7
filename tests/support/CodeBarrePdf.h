// Lecture du code-barre d'une page de PDF comme le ferait un lecteur sur le papier : la page
// rendue à 300 dpi par pdftoppm (poppler-utils), puis lue par zbarimg (zbar-tools).
#pragma once

#include <QProcess>
#include <QTemporaryDir>

// Les codes lus (« EAN-13:… », un par ligne) ; un texte entre chevrons quand un outil échoue.
inline QString codesLusSurPagePdf(const QString& pdf, int page = 1)
{
    QTemporaryDir dossier;
    const QString racine = dossier.filePath(QStringLiteral("page"));
    QProcess rendu;
    rendu.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, racine});
    if (!rendu.waitForFinished(60000) || rendu.exitCode() != 0)
        return QStringLiteral("<pdftoppm a échoué>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), racine + QStringLiteral(".png")});
    if (!zbar.waitForFinished(60000))
        return QStringLiteral("<zbarimg ne répond pas>");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}
