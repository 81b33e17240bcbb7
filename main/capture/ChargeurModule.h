// Modules posés à côté du programme et chargés à l'exécution : le navigateur et le lecteur de son
// relient des bibliothèques lourdes, que le programme ne charge pas avant de montrer sa fenêtre.
// Un module absent ou inutilisable est noté au journal ; ce qui en dépend ne se fait pas.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace Capture {

// La fonction `symbole` du module `fichier` (nom du fichier seul), le module chargé au besoin ;
// nulle, la raison au journal, quand le module manque, ne se charge pas ou n'a pas la fonction.
QFunctionPointer fabriqueDuModule(const QString& fichier, const char* symbole);

// Dossier des modules : celui du programme, ou un autre que fixent les tests (vide : retour à
// celui du programme) ; rend le précédent.
QString remplaceDossierModules(QString dossier);

} // namespace Capture
