#include "main/help/Numeriseur.h"

#include "main/capture/ChargeurModule.h"

Numeriseur* Numeriseur::charge()
{
    // Jamais détruit : libérer SANE à la sortie du programme lui fait décharger ses moteurs pendant
    // que le programme se termine, ce qui peut le bloquer. Le système reprend tout à la sortie.
    static Numeriseur* const numeriseur = [] {
        const auto fabrique = reinterpret_cast<decltype(&kalvo_cree_numeriseur)>(
            Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_NUMERISEUR), "kalvo_cree_numeriseur"));
        return fabrique ? fabrique() : nullptr;
    }();
    return numeriseur;
}
