// Éditeur de texte enrichi commun au courrier (TForm5) et à l'enveloppe (TForm17).
#pragma once

#include <QDialog>
#include <QTextEdit>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPrinter;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QToolButton;

// Zone de texte enrichi qui sait justifier.
class TJustifyRichEdit : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJustifyRichEdit)

public:
    explicit TJustifyRichEdit(QWidget* parent = nullptr);
    void Justify();

protected:
    bool event(QEvent* event) override;
    // Le texte caché ne passe pas par le HTML de Qt : le presse-papiers reçoit aussi notre RTF.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
};

class EditeurTexte : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditeurTexte)

public:
    enum class Genre { Courrier, Enveloppe };

    // Impression du document, vraie quand elle a réussi ; les tests la remplacent pour ne pas
    // ouvrir le dialogue.
    using Impression = std::function<bool(QTextDocument& document)>;

    explicit EditeurTexte(Genre genre, QWidget* parent = nullptr);
    ~EditeurTexte() override;

    TJustifyRichEdit* texte() const { return m_texte; }

    // Nom de fichier écrit par "Enregistrer" sans rien demander.
    const QString& nomFichier() const { return m_nomFichier; }
    // Dialogue d'enregistrement : dossier initial et nom proposé dans ce dossier ; "Enregistrer en
    // PDF" propose ce même nom, en ".pdf".
    void setDialogueEnregistrement(const QString& dossier, const QString& nomPropose);
    const QString& nomDialogue() const { return m_nomDialogue; }

    // Taille et police montrées à l'ouverture (vides : "12" et "Arial").
    void setPoliceInitiale(const QString& taille, const QString& nom);

    // Marque « imprimé ou enregistré » (courrier seulement), posée par une impression ou un
    // enregistrement réussis.
    bool imprimeOuEnregistre() const { return m_imprimeOuEnregistre; }
    // Le fichier (RTF ou PDF) que l'enregistrement qui a posé la marque a écrit ; vide après une
    // simple impression.
    const QString& fichierEcrit() const { return m_fichierEcrit; }
    void effaceMarque()
    {
        m_imprimeOuEnregistre = false;
        m_fichierEcrit.clear();
    }

    void setImpression(Impression impression) { m_impression = std::move(impression); }

    // Lit un fichier RTF ; en cas d'échec le message est montré et le texte reste.
    bool chargeFichier(const QString& chemin);
    // Écrit le texte ; en cas d'échec un message le dit.
    bool enregistreFichier(const QString& chemin);
    // Écrit en PDF ce que l'impression donnerait ; faux quand le fichier n'a pu être écrit.
    bool enregistrePdf(const QString& chemin);

signals:
    // Bouton d'impression de l'enveloppe : TForm17 y répond en imprimant son état.
    void impressionEnveloppeDemandee();

public slots:
    void FormShow();
    void NouveauClick();
    void OuvrirClick();
    void EnregistrerClick();
    void ImprimerClick();
    // Dialogue d'enregistrement en PDF ; le courrier écrit est marqué comme imprimé.
    void EnregistrerPdfClick();
    void CouperClick();
    void CopierClick();
    void CollerClick();
    void SpeedButton1Click();
    void GrasClick();
    void ItalicClick();
    void SoulignerClick();
    void UpperClick();
    void GaucheClick();
    void CentrerClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BulletsButtonClick();
    void FontSizeChange();
    void FontNameChange();
    void FontnameClick();
    void CouleurChange();
    void Nouveau1Click();
    void Ouvrir1Click();
    void Enregistrer1Click();
    void Enregistrersous1Click();
    void Configurationdelimpression1Click();
    void Imprimer1Click();
    // « &Quitter » ; c'est aussi par là que l'impression directe du courrier ferme l'éditeur :
    // l'étape de fermeture passe une fois, que la fenêtre ait été montrée ou non.
    void Quitter1Click();
    void Annuler1Click();
    void Toutannuler1Click();
    void Couper1Click();
    void Copier1Click();
    void Coller1Click();
    void Touselectionner1Click();
    void Font1Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Dessin de ce qui s'imprime, sur papier comme en PDF : le texte pour le courrier.
    virtual bool dessine(QPrinter& imprimante);
    QPrinter* imprimante();

private:
    static QStringList GetFontNames();
    QToolButton* bouton(const QString& nom, const QString& texte, const QString& bulle, bool bascule,
                        void (EditeurTexte::*action)());
    void statut(const QString& texte);
    void appliqueFormat(const QTextCharFormat& format);
    void montrePolice(qreal taille, const QString& nom);
    void suitPoliceDuCurseur();
    void ouvre(const QString& filtre);
    bool enregistreSous(const QString& filtre);
    bool imprime();
    void FormClose();

    Genre m_genre;
    TJustifyRichEdit* m_texte = nullptr;
    QLabel* m_panneau0 = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QSpinBox* m_upDown = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_couleur = nullptr;
    QToolButton* m_gras = nullptr;
    QToolButton* m_italique = nullptr;
    QToolButton* m_souligne = nullptr;
    QToolButton* m_upper = nullptr;
    QToolButton* m_puces = nullptr;
    QString m_nomFichier;
    QString m_dossierDialogue;
    QString m_nomDialogue;
    QString m_nomPropose;
    QString m_tailleInitiale;
    QString m_policeInitiale;
    bool m_imprimeOuEnregistre = false;
    QString m_fichierEcrit;
    Impression m_impression;
    std::unique_ptr<QPrinter> m_imprimante;
};
