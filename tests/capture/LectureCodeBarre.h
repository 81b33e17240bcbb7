// Lecture d'une image de code-barre rangée dans une fiche par zbarimg : l'image posée sur une
// zone de silence et agrandie sans lissage, comme le lecteur l'attend d'une impression.
#pragma once

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

// Le code lu (« EAN-13:… ») ; vide quand zbarimg n'en lit aucun.
inline QString codeLuParZbar(const QByteArray& png)
{
    const QImage image = QImage::fromData(png);
    if (image.isNull())
        return QStringLiteral("<pas d'image>");
    QImage page(image.width() + 80, image.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(40, 20, image);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("code.png"));
    if (!page.scaled(page.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(fichier, "PNG"))
        return QStringLiteral("<image non écrite>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), fichier});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg ne répond pas>");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}
