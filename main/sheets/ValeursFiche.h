// Valeurs d'une fiche d'offre : textes de prix, numéro de fiche, code-barres, bandeau de
// preuve d'achat, note et type d'offre. Sans fenêtre : les onglets s'en servent.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class Table;

namespace Fiches {

// Textes des listes de choix de l'onglet Produits (le premier est celui du départ).
QStringList ChoixPreuve();    // ComboBox2, « preuve d'achat »
QStringList ChoixTypeOffre(); // ComboBox3, « type d'offre »

QString CalculePrix(const QString& texte);
QString FormateFranc(const QString& texte);
QString CalculeNumeroFiche(const QString& texte);
QString EpureChaine(const QString& texte);

// Prix en francs (texte) d'un prix en euros, au taux fixe 6,56.
QString PrixFrancDepuisEuro(double prixEuro);

struct BandeauPreuve
{
    QString texte;
    QColor couleur;
    bool operator==(const BandeauPreuve&) const = default;
};

inline const QColor kRougePreuve{255, 0, 0};
inline const QColor kVertPreuve{0, 128, 0};
inline const QColor kOrangePreuve{255, 119, 0};

// Bandeau dicté par le texte de Preuve ; aucun quand aucune règle ne s'applique (le bandeau
// garde alors son texte et sa couleur).
std::optional<BandeauPreuve> bandeauPreuve(const QString& preuve);

// Note bornée à 1 … 20.
int BorneNote(int note);
// Borne la note (Interet) de la fiche courante : édition, bornage, validation.
void borneNoteFiche(Table& fiches);

// Choix d'un type d'offre (ComboBox3) sur la fiche courante, en édition ou en insertion.
void AppliqueTypeOffre(Table& fiches, const QString& choix);
// Choix d'une preuve d'achat (ComboBox2) sur la fiche courante, en édition ou en insertion.
void AppliquePreuve(Table& fiches, const QString& choix);

} // namespace Fiches
