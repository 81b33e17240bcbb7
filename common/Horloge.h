// L'horloge unique du programme : « aujourd'hui » et « maintenant » viennent d'ici, et les
// tests peuvent l'arrêter sur un instant choisi.
#pragma once

#include <QDate>
#include <QDateTime>

namespace Horloge {

QDate aujourdhui();
QDateTime maintenant();

// Arrête l'horloge sur `instant` (heure locale) jusqu'à libere().
void fixe(const QDateTime& instant);
void libere();

} // namespace Horloge
