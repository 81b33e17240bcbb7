// Lecture et écriture du texte enrichi (.rtf) des courriers, entre un fichier RTF et un
// QTextDocument, sans fenêtre. On ne garde que ce que l'éditeur sait montrer : alignement,
// retraits, espacements, listes à puces ou numérotées et leurs niveaux, police, taille, gras,
// italique, souligné, couleur, tabulations, sauts de ligne, et le texte caché qu'on réécrit tel
// quel. Les cellules d'un tableau sont lues comme des tabulations.
#pragma once

#include "common/ErreurMessage.h"

#include <QByteArray>
#include <QString>
#include <exception>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace Courriers {

// Les données ne sont pas du RTF ; l'appelant montre le message.
class ErreurRtf : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

// Écrit le document en RTF (Windows-1252, \uN? au-delà, une paire \uN?\uN? pour un caractère
// hors du plan de base). Les retraits des paragraphes sont en points côté QTextDocument, en
// twips côté RTF (20 twips par point), dans les deux sens.
QByteArray EcritRtf(const QTextDocument& document);

// Remplace le contenu de `document` par le texte RTF, dont les octets sont lus dans la page de
// code de la police (\fcharset) ou du document (\ansicpg). Lève ErreurRtf, sans toucher au
// document, quand les données ne commencent pas par "{\rtf". Un fichier abîmé est lu aussi loin
// que possible ; rend faux quand le groupe racine n'est pas refermé (fichier tronqué).
bool LitRtf(const QByteArray& rtf, QTextDocument& document);

// Texte caché (\v). QTextCharFormat n'a pas d'attribut « caché », et un texte rendu minuscule ou
// transparent resterait dans le texte (copie, recherche, curseur). Chaque suite de texte caché
// tient donc dans un seul caractère objet (U+FFFC) d'un type qu'aucune mise en page ne dessine,
// sans largeur : il ne se voit ni ne s'imprime. Son format garde la mise en forme de la suite et,
// dans une propriété, son texte, que l'écriture rend tel quel dans un groupe \v.
void InsereTexteCache(QTextCursor& curseur, const QString& texte, const QTextCharFormat& format);
// Donne au document la mise en page des textes cachés qu'il va recevoir d'ailleurs (collés).
void PrepareTexteCache(QTextDocument& document);
// Le texte caché que porte un caractère de ce format ; vide pour un caractère ordinaire.
QString TexteCache(const QTextCharFormat& format);

// Police et taille dans lesquelles s'écrit un texte de ce format : les siennes, à défaut celles
// du document.
QString FamilleEcrite(const QTextCharFormat& format, const QTextDocument& document);
qreal TailleEcrite(const QTextCharFormat& format, const QTextDocument& document);

} // namespace Courriers
