/*
 * Runs the update window. The constructor proposes the download address from the settings, and the
 * first show fills in the target path. A click leads to Telecharge, which asks for confirmation
 * and loads the download module and its factory on demand. It then installs while driving the
 * progress bar, launches Kalvo on success, and closes the window in every case.
 */
#include "updater/TForm1.h"

#include "common/Dialogues.h"
#include "common/Garde.h"
#include "common/ImplementationSettings.h"
#include "common/LanceProgramme.h"
#include "main/capture/ChargeurModule.h"
#include "ui_TForm1.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <memory>

namespace Relevo {

TForm1::TForm1(int delaiSilenceMs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
    , m_delaiSilenceMs(delaiSilenceMs)
{
    ui->setupUi(this);
    setFixedSize(288, 199);
    // Une couleur par palette plutôt que par feuille de style, qui coûterait au démarrage.
    for (QLabel* texte : {ui->Label2, ui->Label3}) {
        QPalette vert = texte->palette();
        vert.setColor(QPalette::WindowText, QColor(0, 128, 0));
        texte->setPalette(vert);
    }
    // Trailing slashes are stripped so the suffix joins cleanly: "host//" becomes
    // "host/relevo/Kalvo.exe".
    QString adresse = ImplementationSettings(QDir::currentPath()).homeAddress().trimmed();
    while (adresse.endsWith(u'/'))
        adresse.chop(1);
    ui->Edit1->setText(adresse + QStringLiteral("/relevo/Kalvo.exe"));
    connect(ui->RbButton1, &QPushButton::clicked, this, &TForm1::RbButton1Click);
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent fires on every show, so the flag limits FormShow to the first one.
    if (!m_montree) {
        m_montree = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    garde([this] { ui->Edit2->setText(QDir::currentPath() + QStringLiteral("/Kalvo")); });
}

void TForm1::RbButton1Click()
{
    ui->Label2->hide();
    Telecharge();
}

void TForm1::Telecharge()
{
    // Disabled first, so a second click can't start another install while this one runs.
    ui->RbButton1->setEnabled(false);
    if (!dialogues().question(
            QStringLiteral("Attention !"),
            QStringLiteral("Installer la dernière mise à jour de Kalvo ?\nCliquez sur oui pour "
                           "effectuer maintenant le téléchargement, sur non pour quitter. "
                           "Veuillez patientez durant le téléchargement... "))) {
        close();
        return;
    }
    // Shown before the module loads, so the label and bar are visible while the download runs.
    ui->Label3->show();
    ui->ProgressBar1->show();
    ui->RbPanel1->repaint();
    const auto fabrique = reinterpret_cast<FabriqueInstallation>(
        Capture::fabriqueDuModule(QLatin1String(kModuleTelechargement), kFabriqueInstallation));
    bool reussi = false;
    // A missing module or factory gives null, which ends as a failed download.
    if (fabrique) {
        const std::unique_ptr<InstallationMiseAJour> installation(fabrique(m_delaiSilenceMs));
        reussi = installation->installe(
            QUrl(ui->Edit1->text()), ui->Edit2->text().trimmed(),
            ImplementationSettings(QDir::currentPath()).updateKey(), [this](qint64 recus, qint64 total) {
                // Progress is counted in thousandths: 512 of 2048 bytes gives 250. When the total
                // is unknown, a maximum of 0 makes Qt show a busy bar. The product is computed in
                // qint64, so large files don't overflow.
                ui->ProgressBar1->setMaximum(total > 0 ? 1000 : 0);
                ui->ProgressBar1->setValue(total > 0 ? int(recus * 1000 / total) : 0);
            });
    }
    if (reussi) {
        dialogues().messageSimple(QStringLiteral("Téléchargement réussi!"));
        ui->Label1->hide();
        lanceProgramme(QStringLiteral("Kalvo"));
    } else {
        ui->Label1->show();
        dialogues().messageSimple(QStringLiteral("Le téléchargement n'a pu être effectué  !"));
    }
    close();
}

} // namespace Relevo
