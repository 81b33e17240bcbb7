// Aide en ligne : les entrées des menus d'aide et leurs pages, et l'adresse d'une page. Les pages
// sont installées dans aide/ du dossier d'application et servies par le serveur maison dans son
// dossier "/images%20kalvo/" : le serveur quand son adresse est réglée, le dossier sinon, pour que
// l'aide marche sans réseau.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Aide {

struct EntreeAide
{
    QString menu;    // nom du menu d'aide (PopupMenu4 ...)
    QString libelle; // texte de l'entrée
    QString page;    // page, avec son ancre éventuelle
};

// Toutes les entrées, menu par menu, dans l'ordre des menus.
const QList<EntreeAide>& EntreesAide();
// Noms des fichiers des pages (sans ancre), chacun une fois.
QStringList FichiersAide();
// Dossier des pages sur le serveur maison.
QString DossierAideServeur();
// Dossier des pages installées, dans le dossier d'application.
QString DossierAideLocal(const QString& appFolder);
// Adresse à ouvrir pour `page` (ancre comprise) selon les réglages du dossier d'application.
QString AdressePageAide(const QString& appFolder, const QString& page);

} // namespace Aide
