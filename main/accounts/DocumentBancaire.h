// Documents d'identité bancaire (RIB, RIP, simples ou internationaux). Leur disposition vient
// d'un modèle texte installé à côté du programme (décrit dans data/documents/LISEZMOI), une
// ligne par élément, positions en millimètres depuis le coin haut gauche d'une page A4 :
//   texte x y taille [largeur [hauteur]] "libellé"   Arial ; {Champ} y est remplacé par le champ
//   titre x y taille [largeur [hauteur]] "libellé"   le même, en gras
//   champ x y taille [largeur [hauteur]] NomDuChamp  un champ du compte (IBAN : Iban1 à Iban7 groupés)
//   cadre x y largeur hauteur                        rectangle
//   ligne x1 y1 x2 y2                                trait
// Tailles en points. Un texte plus large que sa largeur maximale (par défaut jusqu'au bord de
// la page) est réduit, et coupé en lignes s'il a une hauteur maximale. Lignes vides et lignes
// commençant par # ignorées ; un élément qui sort de la page rend le modèle endommagé.
#pragma once

#include "common/ErreurMessage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <exception>

class QPagedPaintDevice;
class Table;

namespace Comptes {

// Modèle absent, illisible ou endommagé, ou sortie impossible : message à montrer tel quel.
class DocumentError : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

class DocumentBancaire
{
public:
    struct Element
    {
        enum class Genre { Texte, Titre, Champ, Cadre, Ligne } genre = Genre::Texte;
        // Millimètres ; l et h : largeur et hauteur (d'un texte : maximales, h nulle pour une
        // seule ligne), ou fin du trait.
        double x = 0, y = 0, l = 0, h = 0;
        double taille = 10; // points
        QString contenu;    // libellé, ou nom du champ
    };

    // Lit et vérifie le modèle `chemin` (nom cherché sans égard à la casse) ; lève DocumentError.
    static DocumentBancaire charge(const QString& chemin);

    // Champs de l'enregistrement courant d'une table de comptes.
    static QHash<QString, QString> valeursCompte(const Table& comptes);
    // Champs qu'un modèle peut citer.
    static const QStringList& champsConnus();

    // Une page A4 sur `sortie` (mise en page fixée ici) ; lève DocumentError si la sortie
    // ne peut être ouverte.
    void dessine(QPagedPaintDevice& sortie, const QHash<QString, QString>& compte) const;

    const QString& chemin() const { return m_chemin; }
    const QList<Element>& elements() const { return m_elements; }

private:
    QString m_chemin;
    QList<Element> m_elements;
};

} // namespace Comptes
