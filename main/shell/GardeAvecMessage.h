// Étape d'une fenêtre : son échec n'arrête pas le programme, il est montré à l'utilisateur
// dans la boîte d'erreur habituelle. Pendant de `garde()`, qui, lui, se tait.
#pragma once

#include "common/Dialogues.h"

#include <QString>
#include <exception>

template <typename Etape> bool gardeAvecMessage(Etape&& etape)
{
    try {
        etape();
        return true;
    } catch (const std::exception& e) {
        // Une ErreurMessage rend son message français par what().
        dialogues().erreur(QString::fromUtf8(e.what()));
        return false;
    }
}
