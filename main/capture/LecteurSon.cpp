/*
 * Loads the sound module on demand and calls its exported factory; returns null when either step
 * fails.
 */
#include "main/capture/LecteurSon.h"

#include "main/capture/ChargeurModule.h"

LecteurSon* LecteurSon::charge()
{
    const auto fabrique = reinterpret_cast<decltype(&kalvo_cree_lecteur_son)>(
        Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_SON), "kalvo_cree_lecteur_son"));
    return fabrique ? fabrique() : nullptr;
}
