/*
 * Groups the letter buttons of the utilities tab: scanning a letter through TForm20, opening
 * scanned JPEG files or RTF letters, and opening the postal tracking page. The scan and letter
 * windows are bound later through lieFenetres, and until then the two buttons that need them stay
 * disabled.
 */
#include "main/help/PanneauCourriers.h"

#include "common/Dialogues.h"
#include "common/ImplementationSettings.h"
#include "main/capture/OuvertureSysteme.h"
#include "main/help/TForm20.h"
#include "main/letters/TForm5.h"
#include "main/shell/CatalogueTables.h"
#include "ui_PanneauCourriers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

PanneauCourriers::PanneauCourriers(Catalogue::CatalogueTables& tables, const QString& appFolder,
                                   QWidget* parent)
    : QGroupBox(parent)
    , ui(std::make_unique<Ui::PanneauCourriers>())
    , m_tables(tables)
    , m_appFolder(appFolder)
{
    ui->setupUi(this);
    connect(ui->BitBtn13, &QPushButton::clicked, this, &PanneauCourriers::BitBtn13Click);
    connect(ui->BitBtn40, &QPushButton::clicked, this, &PanneauCourriers::BitBtn40Click);
    connect(ui->BitBtn24, &QPushButton::clicked, this, &PanneauCourriers::BitBtn24Click);
    connect(ui->BitBtn14, &QPushButton::clicked, this, &PanneauCourriers::BitBtn14Click);
    // No window is bound yet, so BitBtn13 and BitBtn24 start disabled; BitBtn40 and BitBtn14 need
    // neither window.
    lieFenetres(nullptr, nullptr);
}

PanneauCourriers::~PanneauCourriers() = default;

void PanneauCourriers::lieFenetres(TForm20* form20, TForm5* form5)
{
    m_form20 = form20;
    m_form5 = form5;
    ui->BitBtn13->setEnabled(form20 != nullptr);
    ui->BitBtn24->setEnabled(form5 != nullptr);
}

QString PanneauCourriers::nomScan() const
{
    const QString defaut = QStringLiteral("scandefaut");
    try {
        const Table& rembours = m_tables.TableRembours3;
        // A closed or empty table, a blank NomRembours or an engine error all fall back to
        // "scandefaut".
        if (!rembours.isOpen() || rembours.isEmpty())
            return defaut;
        const QString nom = rembours.text(QStringLiteral("NomRembours")).trimmed();
        return nom.isEmpty() ? defaut : nom;
    } catch (const EngineError&) {
        return defaut;
    }
}

void PanneauCourriers::BitBtn13Click()
{
    // The name and the base folder are handed over before exec, so the save dialog of TForm20
    // proposes scans/ under the application folder with that name.
    m_form20->setNomScan(nomScan());
    m_form20->setDossierBase(m_appFolder);
    m_form20->exec();
}

void PanneauCourriers::BitBtn40Click()
{
    const QString chemin = dialogues().fichierAOuvrir(QStringLiteral("Voir courriers scannés"),
                                                      m_appFolder + QStringLiteral("/scans"),
                                                      QStringLiteral("fichiers jpg|*.jpg"));
    if (!chemin.isEmpty())
        Capture::ouvreAvecLeSysteme(QUrl::fromLocalFile(chemin).toString());
}

void PanneauCourriers::BitBtn24Click()
{
    const QString chemin = dialogues().fichierAOuvrir(QStringLiteral("Voir courriers"),
                                                      m_appFolder + QStringLiteral("/courriers"),
                                                      QStringLiteral("Fichiers RTF|*.rtf"));
    // The editor is shown only when a file was picked and chargeFichier accepted it.
    if (chemin.isEmpty() || !m_form5->chargeFichier(chemin))
        return;
    m_form5->exec();
}

// Le numéro part dans le presse-papier : l'utilisateur le colle dans la page de suivi.
void PanneauCourriers::BitBtn14Click()
{
    QGuiApplication::clipboard()->setText(ui->EditSuivi->text());
    QString site = ImplementationSettings(m_appFolder).trackingAddress().trimmed();
    // Trailing slashes are removed so that the joined address has a single slash before csuivi:
    // "adresse//" becomes "adresse", then "adresse/csuivi/".
    while (site.endsWith(u'/'))
        site.chop(1);
    Capture::ouvreAvecLeSysteme(site + QStringLiteral("/csuivi/"));
    // The field is put back to its fixed starting text, ready for the next number.
    ui->EditSuivi->setText(QStringLiteral("1L060"));
}
