// Onglet « Rembours. » : la grille des demandes de remboursement, les critères qui la filtrent,
// ses six ordres, la saisie dans la grille, les deux totaux et leur graphique, les relances, et
// la copie ou l'archivage des demandes vues vers les classeurs ou les documents texte.
#pragma once

#include "main/refunds/ExportRembours.h"
#include "main/shell/DataSource.h"

#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class EditeurTexte;
class GraphiqueRembours;
class QAction;
class QModelIndex;
class TFormRembours;
namespace Ui {
class OngletRembours;
}

class OngletRembours : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletRembours)

public:
    OngletRembours(Catalogue::CatalogueTables& tables, QString cheminKalvo, QWidget* parent = nullptr);
    ~OngletRembours() override;

    // La fenêtre de réception d'un remboursement (créée avec la fenêtre principale).
    void lieFenetre(TFormRembours* FormRembours);
    // L'éditeur de texte où s'ouvrent les documents des remboursements.
    void lieEditeur(EditeurTexte* editeur);

    void TabSheet7Show();
    void FiltrerRemboursements();
    void MiseAJourTotaux();
    void TailleGraphique();

    void BitBtn32Click();
    void DBGrid1CellClick(const QModelIndex& index);
    void DBGrid1KeyDown(int touche);
    void DBGrid1ColExit();
    void Valider1Click();
    // Tableur.
    void RbButton11Click();
    void BitBtn35Click();
    void BitBtn84Click();
    void BitBtn36Click();
    void RbButton13Click();
    // Texte.
    void RbButton12Click();
    void RbButton14Click();
    void RbButton15Click();
    void RbButton16Click();
    void RbButton17Click();
    // Ordre de la grille : l'index de la table choisi par un des six boutons.
    void trie(const QString& index);

    // Drapeau de saisie dans la grille (1 pendant une saisie sur place, Ctrl tenu).
    int tagGrille() const { return m_tagGrille; }
    // Le graphique, nul quand son module manque.
    GraphiqueRembours* graphique() const { return m_graphique; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void chargeGraphique();
    void remplisComptes();
    void ecritRelances(int semaines);
    // Export vers un classeur, avec sa boîte d'avancement ; -1 quand rien n'a été écrit.
    int exporteClasseur(const QString& classeur, Remboursements::Choix choix, bool supprime);
    void exporteTexte(const QString& document, Remboursements::Choix choix,
                      Remboursements::FormatLigne format, bool supprime, const QString& unSeul,
                      const QString& plusieurs);
    // Archivage vers "archives.xls", la vue refiltrée, le compte montré.
    void archiveVersClasseur(Remboursements::Choix choix);
    void ouvreClasseur(const QString& classeur);
    void montreDocument(const QString& document);
    void vueDocument(const QString& document);

    std::unique_ptr<Ui::OngletRembours> ui;
    Catalogue::CatalogueTables& m_tables;
    QString m_cheminKalvo;
    DataSource m_source;
    QAction* Valider1;
    GraphiqueRembours* m_graphique = nullptr;
    TFormRembours* m_formRembours = nullptr;
    EditeurTexte* m_editeur = nullptr;
    QString m_filtre; // critères en vigueur, pour la grille comme pour les sommes
    int m_tagOnglet = 0;
    int m_tagGrille = 0;
};
