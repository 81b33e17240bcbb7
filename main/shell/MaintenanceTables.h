// Entretien des tables de l'onglet Utilitaires : vider une table, la restaurer depuis une
// copie de sauvegarde, remettre à zéro les tables de comptes depuis leurs modèles vides.
#pragma once

#include <QList>
#include <QString>

namespace Catalogue {
class CatalogueTables;
}
class Table;

namespace Sauvegardes {

class Sauvegarde;

class MaintenanceTables
{
public:
    // Les tables que l'utilisateur peut vider, voir et restaurer.
    enum class Entretenue { Produits, Rembours3, Memoire, Comptes, ComptesOcas, Archives };
    static const QList<Entretenue>& toutes();
    // Nom du fichier sans extension : "produits", "rembours3"...
    static QString nom(Entretenue table);

    MaintenanceTables(Catalogue::CatalogueTables& tables, const Sauvegarde& sauvegarde);
    MaintenanceTables(const MaintenanceTables&) = delete;
    MaintenanceTables& operator=(const MaintenanceTables&) = delete;

    Table& table(Entretenue table) const;

    // Ferme la table, la vide (structure gardée) et la rouvre. produits vide aussi
    // visuels et, sans se soucier d'un échec, tableliste ; produits et visuels restent
    // alors fermés jusqu'à ce qu'une opération suivante les rouvre.
    void vide(Entretenue table);
    // Restaure la table depuis `dossierCopie` (produits, puis visuels). Rend les noms des
    // tables absentes de la copie, laissées telles quelles et rouvertes.
    QStringList restaure(Entretenue table, const QString& dossierCopie);
    // Remplace comptes (ou comptesocas) par son modèle vide de courriers/ ; faux, sans
    // rien changer, quand le modèle manque.
    bool razComptes(bool occasionnels);

private:
    Catalogue::CatalogueTables& m_tables;
    const Sauvegarde& m_sauvegarde;
};

} // namespace Sauvegardes
