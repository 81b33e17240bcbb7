// Lecture et écriture du texte enrichi (.rtf) des courriers, entre un fichier RTF et un
// QTextDocument, sans fenêtre. On ne garde que ce que l'éditeur sait montrer : alignement,
// retraits, espacements, puces, police, taille, gras, italique, souligné, couleur, tabulations,
// sauts de ligne. Les cellules d'un tableau sont lues comme des tabulations.
#pragma once

#include "common/ErreurMessage.h"

#include <QByteArray>
#include <QString>
#include <exception>

class QTextDocument;

// Les données ne sont pas du RTF ; l'appelant montre le message.
class ErreurRtf : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

// Écrit le document en RTF (Windows-1252, \uN? au-delà). Les retraits des paragraphes sont en
// points côté QTextDocument, en twips côté RTF (20 twips par point), dans les deux sens.
QByteArray EcritRtf(const QTextDocument& document);

// Remplace le contenu de `document` par le texte RTF, dont les octets sont lus dans la page de
// code de la police (\fcharset) ou du document (\ansicpg). Lève ErreurRtf, sans toucher au
// document, quand les données ne commencent pas par "{\rtf". Un fichier abîmé est lu aussi loin
// que possible ; rend faux quand le groupe racine n'est pas refermé (fichier tronqué).
bool LitRtf(const QByteArray& rtf, QTextDocument& document);
