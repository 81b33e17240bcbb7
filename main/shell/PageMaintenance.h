// Page de l'onglet Utilitaires consacrée aux tables : dossier et mode de la sauvegarde,
// vider, voir et restaurer chaque table, remise à zéro des comptes, listes du générateur
// de phrases dans la grille d'entretien.
#pragma once

#include "main/shell/DataSource.h"
#include "main/shell/MaintenanceTables.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Sauvegardes {
class Sauvegarde;
}
class TFormGMI;
namespace Ui {
class PageMaintenance;
}

class PageMaintenance : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageMaintenance)

public:
    // La grille d'entretien se place sur `parent` (l'onglet), par-dessus ses autres pages.
    PageMaintenance(Catalogue::CatalogueTables& tables, Sauvegardes::Sauvegarde& sauvegarde, QWidget* parent);
    ~PageMaintenance() override;

    // Les listes de mots sont celles de la fenêtre du générateur de phrases.
    void lieGMI(TFormGMI* gmi);
    // Montre le dossier de sauvegarde et le mode lus au démarrage.
    void afficheReglages();
    void TabSheet3Show();
    void TabSheet3Exit();

    // Restaure `tables` depuis la copie datée `copie` de sauvetables.anciennes.
    void RestaureAncienne(const QString& copie,
                          const QList<Sauvegardes::MaintenanceTables::Entretenue>& tables);

private:
    void RbButton22Click();
    void RbButton23Click();
    void CheckBoxSaveClick();
    void BoutonAnciennesClick();
    void videTable(Sauvegardes::MaintenanceTables::Entretenue table, const QString& question);
    void ouvreTable(Table& table, bool listeGMI, const QString& fermeture);
    void restaureTable(Sauvegardes::MaintenanceTables::Entretenue table);
    void razComptes(bool occasionnels);
    void Button8Click();
    // « Voir archives » et « Voir copie rembours » : `echec` dit pourquoi le classeur ne s'ouvre pas.
    void voirClasseur(const QString& classeur, const QString& echec);
    // « Restaurer » et « RAZ » d'un classeur : `source` remplace `classeur` après la question.
    void remplaceClasseur(const QString& question, const QString& source, const QString& classeur,
                          const QString& absente);

    std::unique_ptr<Ui::PageMaintenance> ui;
    Catalogue::CatalogueTables& m_tables;
    Sauvegardes::Sauvegarde& m_sauvegarde;
    Sauvegardes::MaintenanceTables m_maintenance;
    TFormGMI* m_gmi = nullptr;
    DataSource m_sourceGrille;
};
