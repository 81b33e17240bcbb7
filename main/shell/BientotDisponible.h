// Un contrôle dont la fonction n'existe pas encore ne fait pas semblant : il est grisé et le dit.
#pragma once

#include <QWidget>

inline void bientotDisponible(QWidget* controle)
{
    controle->setEnabled(false);
    controle->setToolTip(QStringLiteral("Bientôt disponible"));
}
