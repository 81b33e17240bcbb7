// Pages de code Windows à un octet des fichiers RTF (\ansicpg, \fcharset).
#pragma once

#include <array>

namespace Courriers {

class PageDeCode
{
public:
    // La page de ce numéro (874, 1250 à 1258) ; Windows-1252 pour toute autre.
    static const PageDeCode& windows(int numero);
    // La page d'un jeu de caractères de police (\fcharsetN), ou nullptr quand le jeu ne fixe
    // pas de page (0 et 1 suivent le document, 2 est le jeu des symboles).
    static const PageDeCode* duJeu(int jeu);

    char16_t caractere(unsigned char octet) const;
    // L'octet du caractère dans cette page, ou -1 s'il n'y figure pas.
    int octet(char16_t caractere) const;

private:
    explicit PageDeCode(int numero);

    std::array<char16_t, 128> m_moitieHaute{};
};

} // namespace Courriers
