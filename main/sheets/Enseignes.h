// Reconnaissance des enseignes dans le texte d'une page capturée.
#pragma once

#include <QString>
#include <QStringList>

namespace Fiches {

// Enseignes reconnues dans les lignes du texte capturé, chacune suivie d'un blanc.
QString RempliEnseigne(const QStringList& lignesCapture);
// Ajoute `nom` et un blanc aux enseignes reconnues, sauf si elles le contiennent déjà.
void AjouteEnseigne(QString& enseignes, const QString& nom);

} // namespace Fiches
