// Saisie d'une fiche sur l'onglet « Web » : « Saisie fiche » lit la page du site des fiches ou le
// texte collé dans le panneau de relecture (Panel66), le panneau du nom propose et fait modifier le
// nom du produit, et sa validation contrôle le texte, pose les questions (remboursement déjà fait,
// fiche déjà présente) et écrit la fiche, son code-barre et son visuel. Les contrôles sont ceux de
// l'onglet Web ; la lecture du texte et l'écriture de la fiche sont dans la logique de la capture.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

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

class SaisieFicheWeb : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaisieFicheWeb)

public:
    // `navigateur` rend le navigateur de l'onglet, nul tant qu'il n'est pas créé.
    SaisieFicheWeb(Ui::OngletWeb& ui, Catalogue::CatalogueTables& tables, const Capture::SitesWeb& sites,
                   std::function<Navigateur*()> navigateur, QObject* parent);
    ~SaisieFicheWeb() override;

    void lieVisuel(PanneauVisuelWeb* visuel) { m_visuel = visuel; }
    void lieBruitage(BruitageAppareil* bruitage) { m_bruitage = bruitage; }
    void lieFiche(Fiches::FicheCourante* fiche) { m_fiche = fiche; }
    // Les requêtes au serveur maison : envoi des fiches enregistrées, proposition du nom.
    void lieRequetes(Connexion::RequetesMaison* requetes) { m_requetes = requetes; }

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

    // Quitter l'onglet ferme le panneau du nom et celui de la relecture.
    void fermePanneaux();

    // Tag de BoutonFiche : 1 quand la dernière validation n'a rien enregistré.
    int tagBoutonFiche() const { return m_tagBoutonFiche; }
    const QString& numeroFiche() const { return m_numeroFiche; }
    // Adresse trouvée dans le texte de saisie à la dernière proposition du nom, et son identifiant.
    const QString& adresseProposee() const { return m_adresseProposee; }
    const QString& identifPropose() const { return m_identifPropose; }
    bool clignote() const { return m_clignote; }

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
    void EnvoieNomproduit();
    void PostProposeNom();
    void cherchesNomDansListe();
    void suitLeFocus(QWidget* ancien, QWidget* nouveau);
    void demarreClignotement();
    void arreteClignotement();

    Ui::OngletWeb& ui;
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
    // Glissement du panneau de relecture : pointeur et coin du panneau au moment de l'appui.
    bool m_glisse = false;
    QPoint m_pointeurAppui;
    QPoint m_coinAppui;
};
