// Onglet « Courriers » : une fiche et un compte choisis, les blocs de la lettre se remplissent
// (expéditeur, adresse de l'offre, adresse et identité bancaire du compte, code-barre, montant,
// pièces, ville et date) ; les cases choisissent ce que la lettre reprend, et « Editer courrier »
// l'assemble dans l'éditeur ou l'imprime directement.
#pragma once

#include "main/shell/DataSource.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Courriers {
struct CompteLettre;
}
class EditeurTexte;
namespace Fiches {
class FicheCourante;
}
class PanneauEnveloppe;
class TFicheProduit;
class TForm17;
class TFormGMI;
class QTextDocument;
class QCheckBox;
class QPlainTextEdit;
class QTextEdit;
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
    // L'éditeur de courrier (TForm5), créé après la fenêtre principale.
    void lieEditeur(EditeurTexte* editeur) { m_editeur = editeur; }
    void lieEnveloppe(TForm17* editeur) { m_enveloppe = editeur; }
    // Le générateur de motifs écrit le texte libre de la lettre.
    void lieGMI(TFormGMI* gmi);
    // Impression directe du courrier, sans dialogue ; les tests l'envoient dans un PDF.
    using Impression = std::function<bool(QTextDocument& document)>;
    void setImpressionDirecte(Impression impression) { m_impressionDirecte = std::move(impression); }

    void TabSheet6Show();
    void TabSheet6Enter();
    void DBLookupListBox9Click();
    void ListBoxcomptesClick();
    void DBLookupListBox7Click();
    void DBLookupListBox5Click();
    void DBLookupListBox4Click();
    void RbCheckBox1Click();
    void BitBtn20Click();
    void CheckBox6Click();
    void RbButton7Click();
    void RbButton8Click();
    void BoutonGMiClick();
    void BitBtn31Click();
    void RbButton4Click();
    void BitBtn23Click();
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

    bool offreChoisie() const { return m_offreChoisie; }
    bool compteOccasionnel() const { return m_compteOccasionnel; }
    bool impressionDirecteDemandee() const { return m_demandeImpressionDirecte; }
    bool generationDirecteDemandee() const { return m_demandeGenerationDirecte; }
    const QString& civiliteLettre() const { return m_civiliteLettre; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // La part de l'onglet dans le choix d'une fiche, quelle que soit la liste qui l'a fait.
    void ficheChoisie();
    void RemplisListeComptes();
    void majMemoAdresse();
    void majMemoAdresse2();
    void majMemoRib();
    void majMemoRib2();
    void majMemoAdresseOffre();
    void majMemoPieces();
    void majMemoCodeBarre();
    void majMemoPrix();
    void VilleDate();
    void MajVilleDate2();
    void RafraichitCourrier();
    void AjouteTimbre();
    void MajRichEdit(EditeurTexte& editeur);
    void ChargeParametresCourrier();
    void SauveParametresCourrier();
    void activeActions(bool actif);
    void afficheCase(QCheckBox* caseACocher, QWidget* bloc);
    void compteTexteLibre();
    void remetTimbre();
    void testesisor();
    void imprimeDirectement(EditeurTexte& editeur);
    // La demande de la fiche et du compte courants ; `fichierLettre` : la lettre écrite, s'il y en a une.
    void EcrireTableRembours(const QString& fichierLettre);
    // Réglages enregistrés relus, fenêtre dimensionnée, enveloppe composée et orientée.
    bool composeEnveloppe();
    bool compteGereChoisi(bool depuisListeSimple);
    // Un montant prévu nul est refusé, avec le message.
    bool montantRenseigne();
    QString champFiche(const QString& champ) const;

    std::unique_ptr<Ui::OngletCourriers> ui;
    Catalogue::CatalogueTables& m_tables;
    DataSource& m_source;
    Fiches::FicheCourante& m_fiche;
    DataSource m_sourceComptes;
    DataSource m_sourceOcas;
    DataSource m_sourcePhrase1;
    DataSource m_sourcePhrase2;
    TFicheProduit* m_ficheProduit = nullptr;
    EditeurTexte* m_editeur = nullptr;
    TFormGMI* m_gmi = nullptr;
    TForm17* m_enveloppe = nullptr;
    PanneauEnveloppe* m_panneauEnveloppe = nullptr;
    Impression m_impressionDirecte;
    int m_tagGroupBox40 = 0;
    bool m_offreChoisie = false;
    bool m_compteOccasionnel = false;
    bool m_demandeImpressionDirecte = false;
    bool m_demandeGenerationDirecte = false;
    bool m_remiseDuTimbre = false;
    QString m_civiliteLettre;
};
