// Adresses ouvertes « avec le système », hors du navigateur intégré : un échec est ignoré. Les
// tests remplacent l'ouverture pour voir l'adresse sans lancer de navigateur.
#pragma once

#include <QString>
#include <functional>

namespace Capture {

void ouvreAvecLeSysteme(const QString& adresse);

// Remplace l'ouverture (vide : retour au système) ; rend la précédente.
std::function<void(const QString&)> remplaceOuvertureSysteme(std::function<void(const QString&)> ouverture);

} // namespace Capture
