// Onglet « Web », côté logique : les sites reconnus dans une adresse, le nom de produit tiré de
// l'en-tête d'une fiche, et les réglages des boutons de navigation et de l'adresse par défaut.
#pragma once

#include <QString>
#include <QStringList>

namespace Capture {

// Ce que contient, dans le HTML du cadre de la fiche, la ligne de l'image de titre.
inline constexpr QStringView kMarqueTitre = u"IMG src=\"heading.php?texttitre=";

// Adresses et mots de reconnaissance des sites, lus dans les réglages de la réalisation.
struct SitesWeb
{
    QString adresseSiteFiches;
    QString motSiteFiches;
    QString hoteSiteFiches;
    QString nomSiteA;
    QString adresseSiteA;
    QString motSiteA;
    QString hoteSiteA;
    QString formulaireSiteA;
    QString nomSiteB;
    QString adresseSiteB;
    QString motSiteB;
    QString hoteSiteB;
    QString nomAccueil;
    QString adresseAccueil;

    static SitesWeb lus(const QString& cheminKalvo);

    bool estSiteFiches(const QString& adresse) const { return contient(adresse, motSiteFiches); }
    bool estSiteA(const QString& adresse) const { return contient(adresse, motSiteA); }
    bool estSiteB(const QString& adresse) const { return contient(adresse, motSiteB); }
    // Le bouton de site n'ouvre que les adresses de l'un des trois sites.
    bool estSiteConnu(const QString& adresse) const
    {
        return estSiteFiches(adresse) || estSiteB(adresse) || estSiteA(adresse);
    }
    // Page de liste du site des fiches, sur son hôte ou sur son sous-domaine « belgique ».
    bool estPageListe(const QString& adresse) const;
    QString adresseForum() const;
    QString formulaireSiteB() const;

private:
    static bool contient(const QString& adresse, const QString& mot)
    {
        return !mot.isEmpty() && adresse.contains(mot);
    }
};

// Nom du produit tiré de la ligne de l'en-tête de titre.
QString EpureTitreFiche(const QString& ligne);

// Mémo de travail : ses premières lignes sont retirées, au plus 101, jusqu'à celle de l'en-tête
// de titre ; rend la première ligne qui reste (vide s'il n'en reste aucune). Le moteur écrit les
// balises en minuscules : la marque est cherchée sans égard à la casse.
QString LigneTitreFiche(QStringList lignes);

struct BoutonNavigation
{
    QString titre;
    QString adresse;
};

// Réglages d'un bouton de navigation (fichier de params) : une ligne vide prend sa valeur par
// défaut, qui est écrite à sa place ; un fichier illisible est réécrit avec les deux défauts.
BoutonNavigation LitBoutonNavigation(const QString& cheminKalvo, const QString& fichier,
                                     const BoutonNavigation& defaut);
// Enregistre le bouton, une valeur vide remplacée par son défaut ; rend ce qui est enregistré.
BoutonNavigation EcritBoutonNavigation(const QString& cheminKalvo, const QString& fichier,
                                       BoutonNavigation valeurs, const BoutonNavigation& defaut);
// Adresse par défaut de la barre d'adresse, première ligne de Brivol.txt.
QString LitAdresseParDefaut(const QString& cheminKalvo, const QString& defaut);

} // namespace Capture
