// LibreOffice sans écran, pour relire dans un autre programme ce que Kalvo écrit : chaque
// conversion a son propre profil, pour que des tests lancés ensemble ne se gênent pas.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Convertit `fichier` dans le dossier `dossier` avec le filtre `filtre` ("csv:...", "txt:...",
// "xls:...") ; rend le chemin du fichier produit, d'extension `extension`. Un échec fait échouer
// le test qui appelle (ADD_FAILURE) et rend un chemin vide.
QString convertitAvecLibreOffice(const QString& fichier, const QString& filtre, const QString& extension,
                                 const QString& dossier);

// Filtre CSV de LibreOffice : virgule, guillemet, UTF-8, valeurs telles qu'affichées.
QString filtreCsv();

// Lignes d'un fichier CSV (champs entre guillemets, guillemets doublés).
QList<QStringList> lisCsv(const QString& chemin);
