#include "main/letters/OngletCourriers.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "main/letters/EditeurTexte.h"
#include "main/letters/ReglagesCourrier.h"
#include "main/sheets/FicheCourante.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/sheets/TFicheProduit.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/ListeLiee.h"
#include "ui_OngletCourriers.h"

#include <QApplication>
#include <QMouseEvent>

OngletCourriers::OngletCourriers(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                                 Fiches::FicheCourante& fiche, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletCourriers>())
    , m_tables(tables)
    , m_source(DataSourceProduits)
    , m_fiche(fiche)
{
    ui->setupUi(this);
    ui->BitBtn42->setEnabled(false);
    connect(&m_fiche, &Fiches::FicheCourante::tamponRestaurationChange, this,
            &OngletCourriers::activeRecuperation);
    auto* liste = new ListeLiee(m_source, QStringLiteral("NomProduit"), ui->DBLookupListBox3);
    connect(liste, &ListeLiee::choisi, this, &OngletCourriers::DBLookupListBox9Click);
    for (const auto& [boite, champ] :
         {std::pair{ui->DBEdit36, "PrixEuro"}, std::pair{ui->DBEdit37, "Reste"}}) {
        auto* lien = new FieldBinding(m_source, QLatin1String(champ), boite);
        connect(lien, &FieldBinding::failed, this,
                [](const QString& message) { dialogues().erreur(message); });
    }
    connect(ui->BitBtn44, &QPushButton::clicked, this, &OngletCourriers::BitBtn44Click);
    connect(ui->BitBtn42, &QPushButton::clicked, this, &OngletCourriers::BitBtn42Click);
    connect(ui->BitBtn39, &QPushButton::clicked, this, &OngletCourriers::BitBtn39Click);
    ui->DBEdit37->installEventFilter(this);
}

OngletCourriers::~OngletCourriers() = default;

bool OngletCourriers::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui->DBEdit37 && event->type() == QEvent::MouseButtonPress)
        DBEdit37Click();
    return QWidget::eventFilter(objet, event);
}

// Choisir une fiche ici, c'est la même opération que dans la liste de l'onglet Produits.
void OngletCourriers::DBLookupListBox9Click()
{
    m_fiche.choisit();
}

void OngletCourriers::BitBtn44Click()
{
    Table& t = m_tables.TableProduits;
    QString nom;
    if (!gardeAvecMessage([&] { nom = t.isOpen() ? t.text(QStringLiteral("NomProduit")) : QString(); }))
        return;
    if (dialogues().question(QStringLiteral("Attention !"),
                             QStringLiteral("Supprimer la fiche ") + nom + QStringLiteral(" ?")) &&
        Fiches::SupprimeFiche(m_tables))
        m_fiche.remplitTampon();
    QApplication::beep();
}

void OngletCourriers::BitBtn42Click()
{
    Fiches::RecupereFiche(m_tables);
    m_fiche.videTampon();
}

void OngletCourriers::BitBtn39Click()
{
    garde([&] {
        m_tables.TableProduits.locate(QStringLiteral("NomProduit"), m_fiche.derniereFiche(),
                                      {.caseInsensitive = true});
    });
    if (m_ficheProduit)
        m_ficheProduit->exec();
}

void OngletCourriers::DBEdit37Click()
{
    dialogues().information(QStringLiteral("Attention !"),
                            QStringLiteral("Vous modifiez manuellement le reste !"));
}

void OngletCourriers::SupprimeFicheProduit()
{
    // Un reste vide n'est pas un reste nul : rien n'est proposé.
    if (ui->DBEdit37->text() != QLatin1String("0"))
        return;
    if (!dialogues().question(
            QStringLiteral("Attention !"),
            QStringLiteral("Reste vide, supprimer la fiche produit après l'impression de l'enveloppe ?")))
        return;
    m_tagGroupBox40 = 1;
    if (!gardeAvecMessage([&] { Fiches::SupprimeFicheProduit2(m_tables); }))
        return;
    m_fiche.remplitTampon();
}

void OngletCourriers::activeRecuperation(bool plein)
{
    ui->BitBtn42->setEnabled(plein);
}

void OngletCourriers::SauveCourrier(EditeurTexte& editeur)
{
    QString produit;
    if (Table* fiches = m_source.dataSet(); fiches != nullptr && fiches->isOpen() && !fiches->isEmpty())
        produit = fiches->text(QStringLiteral("NomProduit"));
    // Des initiales illisibles laissent simplement le nom sans elles.
    QString initiales;
    try {
        Table& comptes = m_tables.TableComptes;
        if (comptes.isOpen() && !comptes.isEmpty())
            initiales = comptes.text(QStringLiteral("Initiales"));
    } catch (const EngineError&) {
    }
    // Le dialogue s'ouvre dans le dossier des courriers : le nom seul y suffit.
    editeur.setDialogueEnregistrement(m_tables.cheminKalvo() + QStringLiteral("/courriers/"),
                                      Courriers::NomProposeCourrier(produit, initiales));
}
