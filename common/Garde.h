// Étape gardée : son échec est ignoré et l'étape suivante s'exécute quand même.
#pragma once

#include <exception>

template <typename Etape> bool garde(Etape&& etape)
{
    try {
        etape();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
