// Saisie d'une fiche sur l'onglet « Web » : « Saisie fiche » lit la page du site des fiches ou le
// texte collé dans le panneau de relecture (Panel66), le panneau du nom propose et fait modifier le
// nom du produit, et sa validation contrôle le texte, pose les questions (remboursement déjà fait,
// fiche déjà présente) et écrit la fiche, son code-barre et son visuel. Les contrôles sont ceux de
// l'onglet Web ; la lecture du texte et l'écriture de la fiche sont dans la logique de la capture.
#pragma once

#include "main/capture/AnalyseFicheSiteA.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace Catalogue {
class CatalogueTables;
}
namespace Capture {
struct SitesWeb;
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
class Navigateur;
class PanneauVisuelWeb;
class QPlainTextEdit;

class SaisieFicheWeb : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaisieFicheWeb)

public:
    // `navigateur` rend le navigateur de l'onglet, nul tant qu'il n'est pas créé.
    // `Memo8` : la copie du texte de saisie, sur l'onglet Produits.
    SaisieFicheWeb(Ui::OngletWeb& ui, QPlainTextEdit* Memo8, Catalogue::CatalogueTables& tables,
                   const Capture::SitesWeb& sites, std::function<Navigateur*()> navigateur, QObject* parent);
    ~SaisieFicheWeb() override;

    void lieVisuel(PanneauVisuelWeb* visuel) { m_visuel = visuel; }
    void lieBruitage(BruitageAppareil* bruitage) { m_bruitage = bruitage; }
    void lieFiche(Fiches::FicheCourante* fiche) { m_fiche = fiche; }
    // Les requêtes au serveur maison : envoi des fiches enregistrées, proposition du nom.
    void lieRequetes(Connexion::RequetesMaison* requetes) { m_requetes = requetes; }
    // Tirage de la partie au hasard d'un numéro du site B (de 99 à 998).
    void setTirage(std::function<int()> tirage) { m_tirage = std::move(tirage); }

    void BoutonFicheClick();
    void RbButton31Click();
    void Image28Click();
    void Panel66Enter();
    void RbButton34Click();
    void RbButton42Click() { RbButton34Click(); }
    void Image2Click();

    void BoutonNomProduitClick();
    void PanelNomProduitEnter();
    void PanelNomProduitExit();
    void Timer4Timer();
    void Timer5Timer();
    void Image22Click();

    // Site A : la sélection copiée de nouveau et le nom du produit pris dans sa première ligne.
    void TesteSiFiche3();
    // Site B : la sélection contrôlée et le nom du produit pris, sans rien enregistrer ; rien
    // quand elle est refusée.
    std::optional<QString> TesteSiFiche5();

    // Quitter l'onglet ferme le panneau du nom et celui de la relecture.
    void fermePanneaux();

    // Tag de BoutonFiche : 1 quand la dernière validation n'a rien enregistré.
    int tagBoutonFiche() const { return m_tagBoutonFiche; }
    const QString& numeroFiche() const { return m_numeroFiche; }
    // Adresse trouvée dans le texte de saisie à la dernière proposition du nom, et son identifiant.
    const QString& adresseProposee() const { return m_adresseProposee; }
    const QString& identifPropose() const { return m_identifPropose; }
    bool clignote() const { return m_clignote; }
    Capture::ModeSiteA modeSiteA() const { return m_modeSiteA; }

signals:
    // Le nom pris d'une sélection du site A devient aussi le nom de la page.
    void nomDePage(const QString& nom);
    // Les saisies des sites A et B montrent choisi l'ordre alphabétique de la liste des fiches.
    void ordreAlphabetique();
    // Après une saisie du site B, ses propres fenêtres peuvent s'ouvrir un moment.
    void pausePopups();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    QStringList capture() const;
    void remplaceCapture(const QStringList& lignes);
    void SupprimeEspacesMemo1();
    void preparesTexteColle();
    void TesteSiFiche();
    void TesteExistence();
    void EnregistreFiche();
    void EcrireTableProduits();
    // Texte sélectionné dans la page, copié par le navigateur.
    QString copieSelection();
    Capture::ContexteFiche contexte(const QString& nom);
    // Une fiche de ce nom, remplacée si l'utilisateur le veut ; faux quand il garde l'ancienne.
    bool remplaceFicheDeMemeNom(const QString& nom);
    // Identifiant de la fiche écrite, puis son envoi au serveur maison.
    void termineEnregistrement();
    void commenceSaisieSite();
    void saisieSiteA();
    void TesteSiFiche2();
    void TesteExistence2();
    void EnregistreFicheBrivola();
    void EcrireTableProduitsBrivola();
    void saisieSiteB();
    void TesteSiFiche4();
    void EnregistreFiche4(const QString& nom);
    void EcrireTableProduits4(const QString& nom);
    void EnvoieNomproduit();
    void PostProposeNom();
    void cherchesNomDansListe();
    void suitLeFocus(QWidget* ancien, QWidget* nouveau);
    void demarreClignotement();
    void arreteClignotement();

    Ui::OngletWeb& ui;
    QPlainTextEdit* Memo8;
    Catalogue::CatalogueTables& m_tables;
    const Capture::SitesWeb& m_sites;
    std::function<Navigateur*()> m_navigateur;
    PanneauVisuelWeb* m_visuel = nullptr;
    BruitageAppareil* m_bruitage = nullptr;
    Fiches::FicheCourante* m_fiche = nullptr;
    Connexion::RequetesMaison* m_requetes = nullptr;
    QString m_adresseProposee;
    QString m_identifPropose;
    bool m_clignote = false;
    QTimer Timer4;
    QTimer Timer5;
    int m_tagBoutonFiche = 0;
    QString m_numeroFiche;
    // Nom du produit à l'ouverture du panneau du nom, rendu par une fermeture sans modification.
    QString m_nomAvantModification;
    Capture::ModeSiteA m_modeSiteA = Capture::ModeSiteA::SiteA;
    std::function<int()> m_tirage;
};
