// Images des tests de visuels : JPEG d'une couleur unie, et la couleur du milieu d'une image.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

inline QByteArray jpegUni(const QColor& couleur, int largeur = 40, int hauteur = 30)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPG", 95);
    return octets;
}

// Une couleur unie survit au JPEG à quelques unités près.
inline bool procheDe(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

inline QColor milieu(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
