/*
 * Builds, for each Windows single-byte code page, a table of the characters for bytes 0x80 to 0xFF
 * and converts through it in both directions. Each table comes from decoding those 128 bytes once
 * with QStringDecoder. windows() builds every page of kPages once, in a function-local static map.
 * duJeu() maps an RTF font charset through kJeux to one of those same pages. Bytes and characters
 * below 0x80 pass through unchanged.
 */
#include "PageDeCode.h"

#include <QByteArray>
#include <QStringDecoder>
#include <map>

namespace Courriers {

namespace {

constexpr int kPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// Jeux de caractères des polices RTF et pages de code Windows correspondantes.
constexpr std::pair<int, int> kJeux[] = {{161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
                                         {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};

} // namespace

PageDeCode::PageDeCode(int numero)
{
    // These are the bytes 0x80 to 0xFF in order, so index i of the decoded text is the character
    // of byte 0x80 + i.
    QByteArray moitie(128, '\0');
    for (int i = 0; i < 128; ++i) {
        moitie[i] = static_cast<char>(0x80 + i);
    }
    const QByteArray nom = "windows-" + QByteArray::number(numero);
    QStringDecoder decodeur(nom.constData());
    const QString texte = decodeur.decode(moitie);
    // If the decoder is invalid or the text is not exactly 128 units, positions no longer line up
    // with bytes. Every entry then keeps its own byte value, so byte 0x9A gives U+009A.
    for (int i = 0; i < 128; ++i) {
        // Octet sans caractère dans la page : on garde la valeur de l'octet.
        const bool trouve =
            decodeur.isValid() && texte.size() == 128 && texte[i] != QChar::ReplacementCharacter;
        m_moitieHaute[static_cast<std::size_t>(i)] =
            trouve ? texte[i].unicode() : static_cast<char16_t>(0x80 + i);
    }
}

const PageDeCode& PageDeCode::windows(int numero)
{
    static const std::map<int, PageDeCode> toutes = [] {
        std::map<int, PageDeCode> m;
        for (const int n : kPages) {
            m.emplace(n, PageDeCode(n));
        }
        return m;
    }();
    const auto it = toutes.find(numero);
    // at(1252) cannot throw, because 1252 is in kPages.
    return it != toutes.end() ? it->second : toutes.at(1252);
}

const PageDeCode* PageDeCode::duJeu(int jeu)
{
    for (const auto& [j, page] : kJeux) {
        if (j == jeu) {
            return &windows(page);
        }
    }
    return nullptr;
}

char16_t PageDeCode::caractere(unsigned char octet) const
{
    return octet < 0x80 ? char16_t(octet) : m_moitieHaute[octet - 0x80];
}

int PageDeCode::octet(char16_t caractere) const
{
    if (caractere < 0x80) {
        return caractere;
    }
    // Cas courant des pages latines : l'octet vaut le caractère.
    if (caractere <= 0xFF && m_moitieHaute[caractere - 0x80u] == caractere) {
        return caractere;
    }
    // The search goes in byte order, so the lowest matching byte wins.
    for (std::size_t i = 0; i < m_moitieHaute.size(); ++i) {
        if (m_moitieHaute[i] == caractere) {
            return int(0x80 + i);
        }
    }
    return -1;
}

} // namespace Courriers
