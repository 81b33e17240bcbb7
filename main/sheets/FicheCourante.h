// Fiche courante commune aux onglets : la dernière fiche choisie et l'état du tampon de
// restauration (dernière fiche supprimée). Les onglets l'écoutent au lieu de se parler.
#pragma once

#include <QObject>
#include <QString>

namespace Fiches {

class FicheCourante : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FicheCourante)

public:
    explicit FicheCourante(QObject* parent = nullptr);

    // Une fiche a été choisie dans l'une des listes partagées : l'onglet Produits en fait le
    // choix complet, le même quelle que soit la liste.
    void choisit();

    // Dernière fiche choisie (son NomProduit), qui permet d'y revenir.
    const QString& derniereFiche() const { return m_derniereFiche; }
    void retiens(const QString& nomProduit) { m_derniereFiche = nomProduit; }

    // Le tampon est plein tant qu'une fiche supprimée peut être récupérée.
    bool tamponPlein() const { return m_tamponPlein; }
    // Une suppression y range une nouvelle fiche, qu'il ait été plein ou non : les boutons qui
    // la rendent redeviennent tous deux utilisables.
    void remplitTampon();
    void videTampon();

signals:
    void ficheChoisie();
    void tamponRestaurationChange(bool plein);

private:
    QString m_derniereFiche;
    bool m_tamponPlein = false;
};

} // namespace Fiches
