/*
 * List panel for the Web tab. It drives the product data source it shares with the other lists:
 * the radio buttons reorder the products table, and the search box switches the source to the
 * query results. Choosing an entry emits choisi(). When the entry came from a search, the products
 * table is first moved to the same product name.
 */
#include "main/sheets/ListeFichesWeb.h"

#include "main/sheets/AffichageFiches.h"
#include "main/shell/CatalogueTables.h"
#include "main/shell/GardeAvecMessage.h"
#include "main/shell/ListeLiee.h"
#include "ui_ListeFichesWeb.h"

#include <QKeyEvent>

ListeFichesWeb::ListeFichesWeb(Catalogue::CatalogueTables& tables, DataSource& DataSourceProduits,
                               QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ListeFichesWeb>())
    , m_tables(tables)
    , m_source(DataSourceProduits)
{
    ui->setupUi(this);
    // setChecked does not emit clicked, so this only marks the initial button and sorts nothing.
    ui->RadioButton2->setChecked(true);
    // L'onglet Web est celui qui s'ouvre au démarrage : sa liste se remplit une fois la fenêtre dessinée.
    auto* liste = new ListeLiee(m_source, QStringLiteral("NomProduit"), ui->DBLookupListBox1,
                                ListeLiee::Remplissage::ApresPremierDessin);
    connect(liste, &ListeLiee::choisi, this, &ListeFichesWeb::DBLookupListBox1Click);
    connect(ui->RadioButton1, &QRadioButton::clicked, this, &ListeFichesWeb::RadioButton1Click);
    connect(ui->RadioButton2, &QRadioButton::clicked, this, &ListeFichesWeb::RadioButton2Click);
    connect(ui->RadioButton3, &QRadioButton::clicked, this, &ListeFichesWeb::RadioButton3Click);
    connect(ui->Image14, &QToolButton::clicked, this, &ListeFichesWeb::Image14Click);
    // The filter lets Enter in the search box run the search.
    ui->Edit2->installEventFilter(this);
}

ListeFichesWeb::~ListeFichesWeb() = default;

bool ListeFichesWeb::eventFilter(QObject* objet, QEvent* event)
{
    // Entrée lance la recherche sans être transmise à la boîte.
    if (objet == ui->Edit2 && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            Image14Click();
            // Returning true consumes the key, so the line edit never sees Enter.
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void ListeFichesWeb::trie(const OrdreListe& ordre)
{
    trieListe(m_source, m_tables.TableProduits, ordre, ui->Panel1);
}

void ListeFichesWeb::RadioButton1Click()
{
    // These orders use shorter legends than the shared kOrdre constants, and this panel offers no
    // order by rating.
    trie({"idxNumOrdre", "   Offres (nouveautés)"});
}

void ListeFichesWeb::RadioButton2Click()
{
    trie({"idxNomProduit", "   Offres (alphabétique)"});
}

void ListeFichesWeb::RadioButton3Click()
{
    trie({"idxDateLimite", "   Offres (urgentes)"});
}

void ListeFichesWeb::Image14Click()
{
    // The source switches to Query1 only after the search succeeds; if the search throws, the list
    // keeps its previous dataset.
    gardeAvecMessage([&] {
        m_tables.RechercheProduits(ui->Edit2->text());
        m_source.setDataSet(&m_tables.Query1);
    });
}

void ListeFichesWeb::DBLookupListBox1Click()
{
    // Choisie dans un résultat de recherche, la fiche devient aussi la fiche courante des fiches.
    if (m_source.dataSet() == &m_tables.Query1) {
        // The lambda ignores locate's result, so only a thrown error suppresses the choisi signal;
        // a name that is not found still emits it.
        if (!gardeAvecMessage([&] {
                m_tables.TableProduits.locate(QStringLiteral("NomProduit"),
                                              m_tables.Query1.value(QStringLiteral("NomProduit")));
            }))
            return;
    }
    emit choisi();
}
