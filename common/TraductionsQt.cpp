#include "common/TraductionsQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool chargeTraductionsQt(QCoreApplication& application)
{
    const QLocale francais(QLocale::French, QLocale::France);
    // Dates et nombres des dialogues de Qt (fichiers, impression) en français eux aussi.
    QLocale::setDefault(francais);
    auto* traducteur = new QTranslator(&application);
    if (!traducteur->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducteur;
        return false;
    }
    return QCoreApplication::installTranslator(traducteur);
}
