/*
 * Shows archived fiches through a data source that points at TableArchives, or at the Query4
 * snapshot while a search is active. Every box is bound to one field of that source. The order
 * buttons re-sort the list through trieListe and forget the last search text. The search button,
 * or Enter in Edit20, fills Query4 and switches the source to it. Delete and restore first move
 * TableArchives onto the fiche being shown, call the Fiches operations, then rerun the remembered
 * search. Double-clicks on barcode boxes are only passed on as signals; this tab writes nothing.
 */
#include "main/sheets/OngletArchives.h"

#include "main/sheets/AffichageFiches.h"
#include "main/sheets/MaintenanceFiches.h"
#include "main/sheets/ValeursFiche.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/FieldBinding.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/GrilleLiee.h"
#include "main/shell/ListeLiee.h"
#include "main/shell/NavigateurLie.h"
#include "ui_OngletArchives.h"

#include <QKeyEvent>

namespace {

// Name of a dynamic property put on each barcode box. Its value is the field that box shows, and
// eventFilter uses its presence to recognise a barcode box on double-click.
const char* const kChampGencod = "champGencod";

} // namespace

OngletArchives::OngletArchives(Catalogue::CatalogueTables& tables, DataSource& Dataarchives, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OngletArchives>())
    , m_tables(tables)
    , m_source(Dataarchives)
{
    ui->setupUi(this);
    // The table view starts closed. RbButton39Click decides which way to toggle from this hidden
    // state, and the grid's active callback reads the same state.
    ui->RbPanel51->hide();
    // La vue table recouvre la fiche : rien de celle-ci ne doit transparaître autour de la grille.
    ui->RbPanel51->setAutoFillBackground(true);
    // Starts hidden; MajMemoPreuve then passes it to afficheBandeauPreuve along with the current
    // fiche's Preuve.
    ui->MemoPreuveArchives->hide();
    // Sans index choisi, archives se lit dans son ordre primaire, qui est celui des noms.
    ui->RbRadioButton2->setChecked(true);

    // Reliée avant les boîtes : le premier affichage de la preuve montre déjà le bandeau.
    connect(ui->DBEdit51, &QLineEdit::textChanged, this, &OngletArchives::DBEdit51Change);

    // La note (DBEdit25) n'est pas bornée ici : la boîte est en lecture seule, rien ne
    // peut y changer la note de la fiche archivée.
    const std::pair<QWidget*, const char*> liens[] = {
        {ui->DBArchNomProduit, "NomProduit"},
        {ui->DBArchOffre1, "Offre1"},
        {ui->DBArchTyOffre, "TyOffre"},
        {ui->DBArchNumOrdre, "NumOrdre"},
        {ui->DBArchCree, "Cree"},
        {ui->DBArchPiece1, "Piece1"},
        {ui->DBArchPiece2, "Piece2"},
        {ui->DBArchPiece3, "Piece3"},
        {ui->DBArchPiece4, "Piece4"},
        {ui->DBArchPiece5, "Piece5"},
        {ui->DBArchRemarques, "Remarques"},
        {ui->DBArchOffre2, "Offre2"},
        {ui->DBEdit51, "Preuve"},
        {ui->DBArchDateLimite, "DateLimite"},
        {ui->DBArchTimbre, "Timbre"},
        {ui->DBArchRayon, "Rayon"},
        {ui->DBArchPrixIndi, "PrixIndi"},
        {ui->DBArchPrixEuro, "PrixEuro"},
        {ui->DBArchPrixFranc, "PrixFranc"},
        {ui->DBArchEnseigne, "Enseigne"},
        {ui->DBArchNumProduit, "NumProduit"},
        {ui->DBArchReste, "Reste"},
        {ui->DBEdit25, "Interet"},
        {ui->DBArchIdentif, "Identif"},
        {ui->DBArchAdresse1, "Adresse1"},
        {ui->DBArchAdresse2, "Adresse2"},
        {ui->DBArchAdresse3, "Adresse3"},
        {ui->DBArchAdresse4, "Adresse4"},
        {ui->DBArchAdresse5, "Adresse5"},
        {ui->DBArchAdresse6, "Adresse6"},
        {ui->DBEdit62, "Gencod1"},
        {ui->DBEdit63, "Gencod2"},
        {ui->DBEdit64, "Gencod3"},
        {ui->DBEdit65, "Gencod4"},
        {ui->DBEdit71, "GencodDefaut"},
        {ui->DBArchImageGencod, "ImageGencod"},
    };
    // No pointer to the bindings is kept. Unlike on the Produits tab, their failed signal is not
    // connected here.
    for (const auto& [boite, champ] : liens)
        new FieldBinding(m_source, QLatin1String(champ), boite);

    // The list shows NomProduit from the shared source; a click refreshes the proof banner, then
    // re-emits ficheChoisie.
    m_liste = new ListeLiee(m_source, QStringLiteral("NomProduit"), ui->DBLookupListBox9);
    connect(m_liste, &ListeLiee::choisi, this, &OngletArchives::DBLookupListBox9Click);

    // Une grille cachée ne relit rien : elle se recale quand la vue table est ouverte.
    m_grille =
        new GrilleLiee(m_source, ui->DBGrid2, {.active = [this] { return !ui->RbPanel51->isHidden(); }});
    new NavigateurLie(ui->DBNavigator6, m_source);

    connect(ui->RbRadioButton1, &QRadioButton::clicked, this, &OngletArchives::RbRadioButton1Click);
    connect(ui->RbRadioButton2, &QRadioButton::clicked, this, &OngletArchives::RbRadioButton2Click);
    connect(ui->RbRadioButton3, &QRadioButton::clicked, this, &OngletArchives::RbRadioButton3Click);
    connect(ui->RbRadioButton4, &QRadioButton::clicked, this, &OngletArchives::RbRadioButton4Click);
    connect(ui->RbButton41, &QPushButton::clicked, this, &OngletArchives::RbButton41Click);
    connect(ui->RbButton39, &QPushButton::clicked, this, &OngletArchives::RbButton39Click);
    connect(ui->RbButton37, &QPushButton::clicked, this, &OngletArchives::RbButton37Click);
    connect(ui->RbButton40, &QPushButton::clicked, this, &OngletArchives::RbButton40Click);

    // Filtered only so that Enter can start the search.
    ui->Edit20->installEventFilter(this);
    const std::pair<QLineEdit*, const char*> codes[] = {
        {ui->DBEdit62, "Gencod1"}, {ui->DBEdit63, "Gencod2"},      {ui->DBEdit64, "Gencod3"},
        {ui->DBEdit65, "Gencod4"}, {ui->DBEdit71, "GencodDefaut"},
    };
    // Each barcode box is tagged with the field it shows, and its double-clicks are filtered.
    for (const auto& [boite, champ] : codes) {
        boite->setProperty(kChampGencod, QLatin1String(champ));
        boite->installEventFilter(this);
    }
}

OngletArchives::~OngletArchives() = default;

Table& OngletArchives::fiches() const
{
    // When the source has no dataset, falls back to TableArchives, so callers always get a table.
    return m_source.dataSet() ? *m_source.dataSet() : m_tables.TableArchives;
}

bool OngletArchives::modeRecherche() const
{
    // Search mode means exactly that the source points at Query4, which RbButton41Click sets.
    return m_source.dataSet() == &m_tables.Query4;
}

// Enter in Edit20 is consumed once the search is launched. A double-click on a tagged line edit
// emits the text signal, then the field signal, and is consumed. Every other event goes on to the
// base class.
bool OngletArchives::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == ui->Edit20 && event->type() == QEvent::KeyPress) {
        // Entrée lance la recherche sans être transmise à la boîte.
        if (Edit20KeyPress(static_cast<QKeyEvent*>(event)->key()))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto* boite = qobject_cast<QLineEdit*>(objet)) {
            const QVariant champ = boite->property(kChampGencod);
            if (champ.isValid()) {
                emit gencodDoubleClique(boite->text());
                emit gencodDoubleCliqueChamp(champ.toString());
                return true;
            }
        }
    }
    return QWidget::eventFilter(objet, event);
}

bool OngletArchives::Edit20KeyPress(int touche)
{
    // Only Return and keypad Enter count; any other key returns false, so Edit20 still receives
    // it.
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return false;
    RbButton41Click();
    return true;
}

// ------------------------------------------------------------------ ordres

void OngletArchives::trie(const OrdreListe& ordre)
{
    // Once a new order is chosen, relanceRecherche no longer has a text to replay.
    m_texteRecherche.clear();
    trieListe(m_source, m_tables.TableArchives, ordre, ui->Panel69);
}

void OngletArchives::RbRadioButton1Click()
{
    trie(kOrdreNouveautes);
}

void OngletArchives::RbRadioButton2Click()
{
    trie(kOrdreAlphabetique);
}

void OngletArchives::RbRadioButton3Click()
{
    trie(kOrdreUrgentes);
}

void OngletArchives::RbRadioButton4Click()
{
    trie(kOrdreNote);
}

// ---------------------------------------------------------------- recherche

void OngletArchives::RbButton41Click()
{
    // The text is read once, so the same string is both searched and remembered. It is remembered,
    // and the signal sent, only when the search and the switch to Query4 both succeeded.
    const QString texte = ui->Edit20->text();
    if (!gardeAvecMessage([&] {
            m_tables.RechercheArchives(texte);
            m_source.setDataSet(&m_tables.Query4);
        }))
        return;
    m_texteRecherche = texte;
    emit rechercheLancee();
}

// Query4 est un instantané : après une suppression ou une restauration, la recherche est
// refaite pour que la liste ne montre plus la fiche partie.
void OngletArchives::relanceRecherche()
{
    // Outside search mode the source shows the live archives table, so there is nothing to
    // refresh. An error is shown by gardeAvecMessage and has no further effect.
    if (!modeRecherche())
        return;
    gardeAvecMessage([&] { m_tables.RechercheArchives(m_texteRecherche); });
}

// ------------------------------------------------------------- choix d'une fiche

void OngletArchives::DBLookupListBox9Click()
{
    // The banner is brought up to date before listeners hear that a fiche was chosen.
    MajMemoPreuve();
    emit ficheChoisie();
}

void OngletArchives::DBEdit51Change()
{
    MajMemoPreuve();
}

void OngletArchives::MajMemoPreuve()
{
    QString preuve;
    try {
        // If the engine throws while reading Preuve, the text the bound box currently shows is
        // used instead.
        preuve = fiches().text(QStringLiteral("Preuve"));
    } catch (const EngineError&) {
        preuve = ui->DBEdit51->text();
    }
    afficheBandeauPreuve(ui->MemoPreuveArchives, preuve);
}

// ------------------------------------------------------------------ vue table

void OngletArchives::RbButton39Click()
{
    // True when the table view is closed, so this click opens it. Then the fiche panel hides, the
    // table panel shows and is raised above it, and the button label flips.
    const bool versTable = ui->RbPanel51->isHidden();
    ui->RbPanel50->setVisible(!versTable);
    ui->RbPanel51->setVisible(versTable);
    if (versTable)
        ui->RbPanel51->raise();
    ui->RbButton39->setText(versTable ? QStringLiteral("Fermer table") : QStringLiteral("Ouvrir table"));
    // Called after the visibility change, so that when the view opens the grid is already active
    // and moves to the current record.
    m_grille->suitLeCourant();
}

// ------------------------------------------------------- suppression, restauration

// Les deux boutons agissent sur la fiche montrée ; pendant une recherche, c'est celle de
// Query4, qu'il faut retrouver dans archives.
bool OngletArchives::caleArchivesSurLaFicheMontree()
{
    // Returns false when archives is closed or empty, when the search result is closed or empty,
    // when no archived fiche has the name of the search hit, or when the engine throws. Outside
    // search mode, archives keeps its own current record. In search mode, locate moves archives
    // onto the name of Query4's current record.
    try {
        Table& archives = m_tables.TableArchives;
        if (!archives.isOpen())
            return false;
        if (!modeRecherche())
            return !archives.isEmpty();
        Table& resultat = m_tables.Query4;
        if (!resultat.isOpen() || resultat.isEmpty())
            return false;
        return archives.locate(QStringLiteral("NomProduit"), resultat.value(QStringLiteral("NomProduit")));
    } catch (const EngineError&) {
        return false;
    }
}

void OngletArchives::RbButton37Click()
{
    // With no fiche located, neither deletion nor a search refresh happens.
    if (!caleArchivesSurLaFicheMontree())
        return;
    // Une suppression refusée est ignorée.
    if (Fiches::SupprimeFicheArchivee(m_tables))
        relanceRecherche();
}

void OngletArchives::RbButton40Click()
{
    if (!caleArchivesSurLaFicheMontree())
        return;
    // The name is read before the restore, because the restore removes the fiche from archives. If
    // reading fails, nothing is restored.
    QString nom;
    try {
        nom = m_tables.TableArchives.text(QStringLiteral("NomProduit"));
    } catch (const EngineError&) {
        return;
    }
    // ficheRestauree is emitted only after a complete restore and after the search was rerun, so
    // listeners see a snapshot that no longer holds the fiche.
    if (Fiches::RestaureFicheArchivee(m_tables)) {
        relanceRecherche();
        emit ficheRestauree(nom);
    }
}
