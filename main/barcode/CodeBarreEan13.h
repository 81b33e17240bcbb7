// Code-barre EAN-13 du gencod par défaut d'une fiche : chaîne des 95 modules ("n" noir,
// "b" blanc), dessin des barres et des chiffres sur l'image 215 × 106 de l'onglet Produits,
// et octets de l'image rangée dans le champ ImageGencod.
#pragma once

#include "common/ErreurMessage.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <exception>
#include <optional>

class QPainter;

namespace CodeBarre {

// Un chiffre attendu n'en est pas un ; l'appelant la rattrape et remet le gencod à zéro.
class GencodConversionError : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

// Les 13 chiffres lus dans le code groupé : D1, groupe gauche D2-D7, groupe droit D8-D13.
struct ChiffresGencod
{
    int d1 = 0;
    QString gauche;
    QString droite;
};

class CodeBarreEan13
{
public:
    static constexpr int LargeurImage = 215;
    static constexpr int HauteurImage = 106;
    static constexpr int NombreModules = 95;

    // Remplit les tables (RemplisTableaux).
    CodeBarreEan13();

    // Image vierge aux dimensions de ImageCodeBarre, blanche comme un canevas neuf.
    static QImage NouvelleImage();
    // Faux pour "0000000000000" et "0 000 000 000 000" : pas de code-barre.
    static bool EstUnGencod(const QString& code);
    // Chiffres aux positions 1, 3-5, 7-9, 11-13, 15-17 du code groupé. Rien quand le code
    // a moins de 17 caractères ou que les 13 chiffres sont des zéros ; lève
    // GencodConversionError quand une de ces positions ne porte pas un chiffre.
    static std::optional<ChiffresGencod> LisChiffres(const QString& codeGroupe);
    // "nbn", 42 "b", "bnbnb", 42 "b", "nbn".
    static QString ModeleBarres();

    void RemplisTableaux();
    // Motif de parité (table M) du premier chiffre, retenu comme motif courant.
    const QString& affecteMotCourant(int d1);
    // Chaîne des 95 modules ; les groupes sont deux textes de 6 chiffres.
    QString CouleursBarres(int d1, const QString& groupeGauche, const QString& groupeDroit);

    // Dessine le code groupé sur l'image sans l'effacer ; faux si rien n'a été dessiné.
    // Lève GencodConversionError (rien n'est alors dessiné).
    bool CalculeGencod(const QString& codeGroupe, QImage& image);
    // Même dessin sur n'importe quel canevas, dans les coordonnées de l'image : sur papier,
    // les barres restent des rectangles vectoriels.
    bool DessineGencod(QPainter& canevas, const QString& codeGroupe);

    // Crayon noir de 2 pixels.
    static void InitialisePen(QPainter& canevas);
    // Module i (1 à 95) : colonnes x et x + 1, x = 15 + 2(i - 1), lignes 2 à 97 (gardes) ou
    // 2 à 88 (données) incluses, de la couleur du module, largeur du crayon.
    static void TraceLignes(QPainter& canevas, const QString& barres);
    // Chiffres en "Arial" de 16 pixels, coin haut-gauche en (1, 90), (40, 90) et (130, 90),
    // sur la brosse courante du canevas.
    static void AfficheNombres(QPainter& canevas, int d1, const QString& groupeGauche,
                               const QString& groupeDroit);

    const QString& motCourant() const { return m_motCourant; }
    const QString& barres() const { return m_barres; }
    const QString& tableauA(int chiffre) const { return m_tableauA.at(chiffre); }
    const QString& tableauB(int chiffre) const { return m_tableauB.at(chiffre); }
    const QString& tableauC(int chiffre) const { return m_tableauC.at(chiffre); }
    const QString& tableauM(int chiffre) const { return m_tableauM.at(chiffre); }

private:
    void RemplisTableauA();
    void RemplisTableauC();
    void RemplisTableauB();
    void RemplisTableauM();
    void CodeN1(const QString& groupeGauche);
    void CodeN2(const QString& groupeDroit);

    std::array<QString, 10> m_tableauA;
    std::array<QString, 10> m_tableauB;
    std::array<QString, 10> m_tableauC;
    std::array<QString, 10> m_tableauM;
    QString m_motCourant;
    QString m_barres;
};

// Logique de AfficheLeGencod hors fenêtre : dessine le gencod par défaut sur l'image et rend
// l'image en PNG pour ImageGencod ; octets vides (image effacée) quand il n'y a pas de
// code-barre ou que rien n'a pu être dessiné. Lève GencodConversionError.
QByteArray ImageGencodPour(const QString& gencodDefaut, QImage& imageCodeBarre);

} // namespace CodeBarre
