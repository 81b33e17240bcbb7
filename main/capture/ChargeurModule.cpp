#include "main/capture/ChargeurModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtDebug>
#include <utility>

namespace Capture {

namespace {

QString& dossierImpose()
{
    static QString dossier;
    return dossier;
}

} // namespace

QFunctionPointer fabriqueDuModule(const QString& fichier, const char* symbole)
{
    const QString dossier =
        dossierImpose().isEmpty() ? QCoreApplication::applicationDirPath() : dossierImpose();
    QLibrary module(dossier + QLatin1Char('/') + fichier);
    // Un symbole du programme qui manquerait au module fait échouer le chargement ici, plutôt
    // qu'à son premier appel.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        qWarning().noquote() << "Module non chargé :" << module.errorString();
        return nullptr;
    }
    const QFunctionPointer fonction = module.resolve(symbole);
    if (!fonction)
        qWarning().noquote() << "Module inutilisable :" << module.errorString();
    return fonction;
}

QString remplaceDossierModules(QString dossier)
{
    return std::exchange(dossierImpose(), std::move(dossier));
}

} // namespace Capture
