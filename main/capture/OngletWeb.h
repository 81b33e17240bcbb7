// Onglet « Web » : le navigateur intégré et ce qui l'entoure — bouton et liste des sites, barre
// d'adresse et son menu, blocage des fenêtres pop-up, taille du navigateur, boutons de navigation
// et pages extérieures — et les événements du navigateur qui préparent les saisies : une page
// chargée, le texte et le nom de produit dont elles ont besoin sont déjà en place.
#pragma once

#include "main/capture/SitesWeb.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Connexion {
class RequetesMaison;
}
namespace Fiches {
class FicheCourante;
}
namespace Ui {
class OngletWeb;
}
class BruitageAppareil;
class GlissementPanneaux;
class Navigateur;
class PanneauFicheProduits;
class SaisieFicheWeb;
class PanneauVisuelWeb;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QWidget;
class TForm19;

class OngletWeb : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OngletWeb)

public:
    // Les contrôles sont posés sur `TabSheet1`, au-dessus de la liste des fiches `liste` ; le
    // bouton de navigation 1 et son panneau vont sur l'onglet « Connect », le panneau de la copie
    // du texte de saisie sur l'onglet « Produits ».
    OngletWeb(Catalogue::CatalogueTables& tables, QWidget* TabSheet1, QWidget* liste,
              QWidget* TabSheetConnect, QWidget* TabSheet2);
    ~OngletWeb() override;
    // Le panneau des visuels porte « Copie visuel » : les événements du navigateur le rendent
    // actif ou non, et son clic passe par ici, qui tient le texte de saisie.
    void lieVisuel(PanneauVisuelWeb* visuel);

    void lieForm19(TForm19* form19) { m_form19 = form19; }
    // Le bruit de fin de capture et la fiche courante, que la saisie d'une fiche met à jour.
    void lieSaisie(BruitageAppareil* bruitage, Fiches::FicheCourante* fiche);
    SaisieFicheWeb* saisie() const { return m_saisie; }
    PanneauFicheProduits* Panel2() const { return m_panel2; }
    const GlissementPanneaux& glissement() const { return *m_glissement; }
    // Menu surgissant de « Saisie fiche » (clic droit).
    void lieMenuSaisie(QMenu* menu);

    // Le navigateur coûte cher à charger et à lancer : il est créé après le premier dessin de la
    // fenêtre. Sans son module, l'onglet reste sans navigateur, la barre d'adresse en place.
    void creeNavigateur();
    Navigateur* WebBrowser1() const { return m_navigateur; }

    // Étapes du démarrage.
    void videSaisie();
    void adresseVierge();
    void desactiveBoutons();
    void ChargeSite1();
    void Majboutonsite();
    void InitialiseForum();
    void InitialiseForum2();
    void activeBlocage() { m_blocage = true; }
    void InitialiseAdresse();

    bool blocagePopups() const { return m_blocage; }
    const QString& nomSauve() const { return m_nomSauve; }
    const Capture::SitesWeb& sites() const { return m_sites; }
    Connexion::RequetesMaison& requetes() const { return *m_requetes; }

    void UpDown1Click();
    void RbButton29Click();
    void BoutonWebOnClick();
    // Version du serveur maison dans Edit21, comparée à celle du programme (EditVersion).
    void Verifieversion();
    void BoutonWebOffClick();
    void Edit1KeyPress();
    void AdresseBrivolapardfaut1Click();
    void EnregistrercetteadressesurBrivola1Click();
    void RbButton1Click();
    void CheckBox3Click();
    void Timer3Timer();
    // La saisie du site B lève le blocage le temps de ses propres fenêtres.
    void leveBlocageUnMoment();
    void FermePub();
    void BoutonTailleNavigateurClick();
    void TrackBar1Change(int position);
    void Paramtrerleboutondenavigation1Click();
    void Paramtrerleboutondenavigation2Click();
    void RbButton28Click();
    void RbButton33Click();
    void Image1Click();
    void Image21Click();
    void BoutonForumClick();
    void RbButton26Click();
    void BitBtn46Click();
    void RbButton35Click();
    void RbButton36Click();
    // « Nouveautés » des fiches arrête le chargement en cours.
    void arreteChargement();
    void cacheParametresBouton1();

    void TabSheet1Show();
    void TabSheet1Enter();
    // L'ordre « alphabétique » de la liste des fiches montré choisi, sans que la liste soit triée.
    void montreOrdreAlphabetique();
    void TabSheet1Hide();

    void WebBrowser1BeforeNavigate2();
    void WebBrowser1NavigateComplete2();
    void WebBrowser1DocumentComplete();
    void WebBrowser1Enter();
    void WebBrowser1NewWindow2(bool& annule);
    void RbButton27Click();
    // Tag de Memo8 : 1 une fois le texte de saisie gardé par « Copie visuel ».
    int tagMemo8() const { return m_tagMemo8; }

signals:
    // Ouverture d'un site : la version vérifiée, le membre se connecte.
    void siteOuvert();
    // Oui à la nouvelle version : la fenêtre principale installe la mise à jour.
    void miseAJourAcceptee();

private:
    void activeCopieVisuel(bool actif);
    QString libelleCourant() const;
    void navigue(const QString& adresse);
    // L'adresse ouverte, les boutons du site A montrés comme pour un site ouvert.
    void ouvreCommeSiteA(const QString& adresse);
    void avertitSiteDifferent(const QString& adresse);
    void montreSiteOuvert(bool ouvert);
    void placeNavigateur(int gauche, int largeur);
    void cliqueDansNavigateur(QPoint pointClient);
    Capture::BoutonNavigation defautBouton1() const;
    Capture::BoutonNavigation defautBouton2() const;

    std::unique_ptr<Ui::OngletWeb> ui;
    Catalogue::CatalogueTables& m_tables;
    QWidget* m_onglet;
    QWidget* m_liste;
    Capture::SitesWeb m_sites;
    Navigateur* m_navigateur = nullptr;
    TForm19* m_form19 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QPushButton* BoutonForum = nullptr;
    QWidget* RbPanel44 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QLineEdit* EditVersion = nullptr;
    std::unique_ptr<Connexion::RequetesMaison> m_requetes;
    QTimer Timer3;
    QString m_nomSauve;
    QString m_adresseBouton1;
    QString m_adresseBouton2;
    // Adresse demandée avant que le navigateur n'existe : il l'ouvre à sa création.
    QString m_adresseEnAttente;
    bool m_blocage = false;
    int m_gaucheNavigateur = 182;
    int m_largeurNavigateur = 835;
    PanneauVisuelWeb* m_visuel = nullptr;
    SaisieFicheWeb* m_saisie = nullptr;
    PanneauFicheProduits* m_panel2 = nullptr;
    GlissementPanneaux* m_glissement = nullptr;
    int m_tagMemo8 = 0;
};
