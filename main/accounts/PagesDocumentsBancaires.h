// Pages « RIB » et « RIP » de l'onglet Utilitaires : choix d'un compte (géré ou occasionnel)
// et impression de son identité bancaire, plus la nature par défaut de cette identité.
#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
class DataSource;
class QComboBox;
class QPagedPaintDevice;
class QPushButton;
class Table;
class TableModel;
namespace Ui {
class PagesDocumentsBancaires;
}

class PagesDocumentsBancaires : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagesDocumentsBancaires)

public:
    // Les quatre panneaux, chacun avec son modèle de document.
    enum class Document { RipSimple, RipInternational, RibInternational, RibSimple };

    // `appFolder` : dossier d'application, où sont installés les modèles et params/ribsav.txt.
    PagesDocumentsBancaires(Catalogue::CatalogueTables& tables, const QString& appFolder,
                            QWidget* parent = nullptr);
    ~PagesDocumentsBancaires() override;

    void DBLookupComboBox1Click();
    void DBLookupComboBox2Click();
    void DBLookupComboBox5Click();
    void DBLookupComboBox6Click();
    void DBLookupComboBox7Click();
    void DBLookupComboBox8Click();
    void DBLookupComboBox9Click();
    void DBLookupComboBox10Click();

    // Boutons d'impression : aperçu du document, d'où l'utilisateur imprime ou enregistre un PDF.
    void BitBtn6Click();
    void BitBtn37Click();
    void BitBtn82Click();
    void BitBtn83Click();

    // Lit params/ribsav.txt et coche le bouton correspondant (démarrage).
    void InitialiseRibDefaut();
    // Lecture du réglage au démarrage (message si le fichier est illisible, "RIB" alors), et son
    // affichage, que la page construite plus tard reprend.
    static QString LitRibDefaut(const QString& appFolder);
    void montreRibDefaut(const QString& valeur);
    // Enregistre le bouton coché dans params/ribsav.txt ; un échec s'affiche.
    void MajRibDefaut();
    void RbButton18Click();
    // Nature cochée : "RIB" ou "RIP".
    QString ribDefaut() const;

    // Table d'où le panneau imprime : celle du dernier compte choisi (nullptr : aucun).
    Table* tableChoisie(Document document) const;
    // Modèle du panneau : dossier d'application + project<n>.rav.
    QString cheminModele(Document document) const;
    // Dessine le document du compte choisi sur `sortie` ; lève DocumentError.
    void imprimeVers(Document document, QPagedPaintDevice& sortie);

private:
    struct Panneau
    {
        QComboBox* geree = nullptr;
        QComboBox* ocas = nullptr;
        QPushButton* bouton = nullptr;
        QString fichier;
        QComboBox* choix = nullptr; // liste du dernier compte choisi
        QVariant numero;            // son numéro de compte
    };

    Panneau& panneau(Document document);
    const Panneau& panneau(Document document) const;
    Table& tableDe(const Panneau& p, const QComboBox* liste) const;
    void choisit(Document document, QComboBox* liste);
    void imprime(Document document);
    void recaleListes(Table& table);

    std::unique_ptr<Ui::PagesDocumentsBancaires> ui;
    Catalogue::CatalogueTables& m_tables;
    QString m_appFolder;
    DataSource* m_sourceComptes;
    DataSource* m_sourceOcas;
    TableModel* m_modeleComptes;
    TableModel* m_modeleOcas;
    Panneau m_panneaux[4];
};
