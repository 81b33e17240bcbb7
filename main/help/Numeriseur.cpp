#include "main/help/Numeriseur.h"

#include "main/capture/ChargeurModule.h"

#include <memory>

Numeriseur* Numeriseur::charge()
{
    // Gardé jusqu'à la fin du programme, qui libère alors SANE.
    static const std::unique_ptr<Numeriseur> numeriseur = [] {
        const auto fabrique = reinterpret_cast<decltype(&kalvo_cree_numeriseur)>(
            Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_NUMERISEUR), "kalvo_cree_numeriseur"));
        return std::unique_ptr<Numeriseur>(fabrique ? fabrique() : nullptr);
    }();
    return numeriseur.get();
}
