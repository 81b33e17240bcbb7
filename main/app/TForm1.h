// Assemblage du programme. Fenêtre principale de Kalvo : ses dix onglets, la séquence de démarrage à la
// première apparition et la fermeture, avec ou sans sauvegarde.
#pragma once

#include "main/sheets/FicheCourante.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/DataSource.h"
#include "main/shell/Sauvegarde.h"

#include <QCursor>
#include <QMainWindow>
#include <memory>
#include <optional>

class AideEnLigne;
class BruitageAppareil;
class QProgressDialog;
class FenetresSecondaires;
class OngletComptes;
class OngletMiniFiches;
class OngletEmail;
class OngletConnect;
class PanneauAlerte;
class PanneauCourriers;
class PanneauTimbre;
class PagesDocumentsBancaires;
class PageMaintenance;
class ListeFichesWeb;
class OngletCourriers;
class OngletArchives;
class OngletMinVisuels;
class OngletProduits;
class OngletRembours;
class PanneauVisuelWeb;
class OngletWeb;
class OuverturesAnticipees;
class QLabel;
namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Catalogue::CatalogueTables& tables() { return m_tables; }
    // Boîte de l'avancement du calcul des identifiants au démarrage (sur `parent`), fermée quand
    // tout est fait ; les mesures s'en servent aussi.
    static void ProgressionIdentif(std::unique_ptr<QProgressDialog>& progression, int fait, int total,
                                   QWidget* parent);
    DataSource& sourceProduits() { return DataSourceProduits; }
    // Les fenêtres secondaires, reliées à la fenêtre principale : créées juste après son premier
    // dessin, ou dès qu'on les demande.
    FenetresSecondaires& fenetres();
    Sauvegardes::Sauvegarde& sauvegarde() { return m_sauvegarde; }
    const QString& cheminKalvo() const { return m_cheminKalvo; }
    // Vrai quand la séquence de démarrage est allée jusqu'au bout.
    bool demarre() const { return m_demarre; }
    // Vrai quand la vérification des tables, qui suit le premier dessin de la fenêtre, a eu lieu.
    bool tablesVerifiees() const { return m_tablesVerifiees; }
    QLabel* panneauStatut(int numero) const;
    // Bruit de fin de capture, et son menu, que la saisie des fiches reprendra.
    BruitageAppareil& bruitage() { return *m_bruitage; }
    OngletWeb* ongletWeb() const { return m_ongletWeb; }
    OngletEmail* ongletEmail() const { return m_ongletEmail; }
    OngletConnect* ongletConnect() const { return m_ongletConnect; }
    // Curseur personnalisé numéro 5, chargé de "showcur.cur" (dossier courant) à la première demande.
    static const QCursor& curseur5();

    // Fermeture discrète : pour la mise à jour, puis pour une seconde instance.
    void Timer6Timer();
    void UnPas21DejaLance() { Timer6Timer(); }
    void UnPas21OtherTryToRun();
    // « Installer mise à jour » : l'avis au serveur maison, Relevo lancé, puis la fermeture discrète.
    void RbButton45Click();

signals:
    // Tables trouvées endommagées au démarrage (chemins des fichiers), l'utilisateur prévenu :
    // c'est ici que se branche l'offre de les restaurer depuis la dernière bonne sauvegarde.
    void tablesEndommagees(const QStringList& chemins);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();
    static QString InitialiseCheminKalvo();
    void planifieVerification();
    void planifieVigilo();
    void planifieNavigateur();
    void planifieFenetres();
    void creeOngletsCaches();
    OngletProduits& ongletProduits();
    void planifieOngletsCaches();
    void lieFenetres(FenetresSecondaires& fenetres);
    void VerifieTables();
    void ProposeRestauration(const QStringList& chemins);
    void SauvegardeAvecProgression();

    // Vrai quand le dossier de sauvegarde est utilisable, au besoin après en avoir fait choisir un autre.
    bool dossierSauvegardeVerifie();
    void PageControl1Change(int index);
    void PageControlConnectChange();

    std::unique_ptr<Ui::TForm1> ui;
    QLabel* m_panneaux[2] = {};
    QString m_cheminKalvo;
    Catalogue::CatalogueTables m_tables;
    Sauvegardes::Sauvegarde m_sauvegarde;
    // Les listes de fiches des onglets partagent cette source (fiches ou résultat de recherche).
    DataSource DataSourceProduits;
    DataSource Dataarchives;
    // Dernière fiche choisie et tampon de restauration, que les onglets se partagent.
    Fiches::FicheCourante m_ficheCourante;
    std::unique_ptr<FenetresSecondaires> m_fenetres;
    // Fichiers ouverts d'avance pour la séquence de démarrage, jusqu'à la fin de celle-ci.
    std::unique_ptr<OuverturesAnticipees> m_ouvertures;
    OngletProduits* m_ongletProduits = nullptr;
    ListeFichesWeb* m_listeWeb = nullptr;
    PanneauVisuelWeb* m_visuelWeb = nullptr;
    BruitageAppareil* m_bruitage = nullptr;
    OngletWeb* m_ongletWeb = nullptr;
    OngletEmail* m_ongletEmail = nullptr;
    OngletConnect* m_ongletConnect = nullptr;
    OngletArchives* m_ongletArchives = nullptr;
    OngletMinVisuels* m_ongletMinVisuels = nullptr;
    OngletCourriers* m_ongletCourriers = nullptr;
    PagesDocumentsBancaires* m_pagesBanque = nullptr;
    OngletComptes* m_ongletComptes = nullptr;
    OngletMiniFiches* m_ongletMiniFiches = nullptr;
    OngletRembours* m_ongletRembours = nullptr;
    PanneauTimbre* m_panneauTimbre = nullptr;
    PanneauAlerte* m_panneauAlerte = nullptr;
    PageMaintenance* m_pageMaintenance = nullptr;
    AideEnLigne* m_aide = nullptr;
    PanneauCourriers* m_panneauCourriers = nullptr;
    QWidget* m_ongletCourant = nullptr;
    int m_fermetureDiscrete = 0;
    bool m_formShowFait = false;
    bool m_formShowEnCours = false;
    bool m_fenetreDessinee = false;
    bool m_demarre = false;
    bool m_verificationPlanifiee = false;
    bool m_navigateurPlanifie = false;
    bool m_vigiloALancer = false;
    bool m_fenetresPlanifiees = false;
    bool m_ongletsPlanifies = false;
    // Réglages lus au démarrage pour la page Utilitaires, qui peut n'être construite qu'après.
    bool m_reglagesSauvegardeAffiches = false;
    std::optional<QString> m_ribDefaut;
    std::optional<bool> m_drapeauVigilo;
    bool m_tablesVerifiees = false;
};
