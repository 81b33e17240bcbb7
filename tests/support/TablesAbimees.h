// Tables abîmées pour les tests : un fichier de table coupé, ou des pages écrasées par des octets
// sans structure, comme le laissent un disque qui lâche ou une écriture interrompue.
#pragma once

#include <QByteArray>
#include <QString>

// PagesDuMilieu : deux pages au milieu du fichier, que le démarrage ne lit pas forcément.
// IndexDuMilieu : une page au milieu de l'index de la clé, lu en entier au démarrage.
// FichesVisibles : la page des fiches que la liste montre sous la première, lue seulement quand la
// liste se dessine (le cas qui arrêtait le programme).
enum class Degat { CoupeAZero, CoupeEnDeux, PagesDuMilieu, IndexDuMilieu, FichesVisibles, ToutEcrase };

const char* nomDegat(Degat degat);
// Octets sans structure, toujours les mêmes.
QByteArray dechets(qint64 taille);
// Abîme le fichier de table `chemin` de cette façon (échec du test si c'est impossible).
void endommage(const QString& chemin, Degat degat);
