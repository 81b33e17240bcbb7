// Onglet « Courriers » : la liste des fiches, partagée avec les autres onglets, et les
// boutons qui suppriment, récupèrent ou montrent la fiche choisie. La composition de la
// lettre viendra s'y ajouter.
#pragma once

#include "main/shell/DataSource.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class EditeurTexte;
namespace Fiches {
class FicheCourante;
}
class TFicheProduit;
namespace Ui {
class OngletCourriers;
}

class OngletCourriers : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletCourriers)

public:
    // `fiche` : la fiche courante partagée avec les autres onglets.
    OngletCourriers(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                    Fiches::FicheCourante& fiche, QWidget* parent = nullptr);
    ~OngletCourriers() override;

    void setFicheProduit(TFicheProduit* fiche) { m_ficheProduit = fiche; }

    void DBLookupListBox9Click();
    void BitBtn44Click();
    void BitBtn42Click();
    void BitBtn39Click();
    void DBEdit37Click();
    // Après l'impression d'une enveloppe : quand le reste est à 0, propose de supprimer la fiche.
    void SupprimeFicheProduit();
    // Tag de GroupBox40 : 1 quand la fiche vient d'être supprimée après l'enveloppe.
    int tagGroupBox40() const { return m_tagGroupBox40; }
    // Propose au dialogue d'enregistrement du courrier le dossier "courriers" et le nom de la
    // lettre (produit de la fiche courante, initiales du compte géré courant).
    void SauveCourrier(EditeurTexte& editeur);
    // « Récupérer fiche » n'est utilisable que tant que le tampon de restauration est plein.
    void activeRecuperation(bool plein);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<Ui::OngletCourriers> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource& m_source;
    Fiches::FicheCourante& m_fiche;
    TFicheProduit* m_ficheProduit = nullptr;
    int m_tagGroupBox40 = 0;
};
