// Caractères et puces que la lecture et l'écriture du RTF traitent de la même manière, et
// l'insertion d'un texte caché.
#pragma once

#include <QTextListFormat>

class QString;
class QTextCharFormat;
class QTextCursor;

namespace Courriers {

namespace rtf {

constexpr char16_t kSautDeLigne = 0x2028;
constexpr char16_t kEspaceInsecable = 0x00A0;
constexpr char16_t kCesureOptionnelle = 0x00AD;
constexpr char16_t kTraitInsecable = 0x2011;

// Puces des listes et leur caractère.
constexpr char16_t kDisque = 0x2022;
constexpr char16_t kCercle = 0x25E6;
constexpr char16_t kCarre = 0x25AA;

bool estPuce(QTextListFormat::Style style);

void insereObjetCache(QTextCursor& curseur, const QString& texte, const QTextCharFormat& format);

} // namespace rtf

} // namespace Courriers
