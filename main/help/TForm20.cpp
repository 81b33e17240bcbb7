/*
 * Runs the scan dialog. BitBtn1 picks a scanner among those the loaded Numeriseur reports, and
 * BitBtn2 asks for mode and resolution, then reads an A4 page on a worker thread. The resulting
 * image becomes m_image, which the print button (BitBtn3) and the JPEG save button (BitBtn4) use.
 * Both long scanner calls run on a QThread while a local QEventLoop keeps the window painted; the
 * loop quits on the thread's finished signal, and wait() is called before any result is read.
 * setNomScan and setDossierBase are expected before exec so that saving proposes the right name
 * and folder.
 */
#include "main/help/TForm20.h"

#include "common/Dialogues.h"
#include "main/help/Numeriseur.h"
#include "main/shell/Etat.h"
#include "ui_TForm20.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString kAttention = QStringLiteral("Attention !");
// Résolution proposée quand la source la permet : une lettre reste lisible, le fichier léger.
constexpr int kResolutionProposee = 150;

// Turns a SANE mode name into its French label; any other name is shown unchanged.
QString libelleMode(const QString& mode)
{
    if (mode == u"Color")
        return QStringLiteral("Couleur");
    if (mode == u"Gray")
        return QStringLiteral("Niveaux de gris");
    if (mode == u"Lineart")
        return QStringLiteral("Noir et blanc");
    if (mode == u"Halftone")
        return QStringLiteral("Tramé");
    return mode;
}

// Boîte à boutons OK / Annuler en français, au bas d'une petite fenêtre de choix.
QDialogButtonBox* boutons(QDialog& fenetre)
{
    // The box is a child of fenetre, which deletes it; OK and Cancel are wired to accept and
    // reject.
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &fenetre);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QObject::connect(b, &QDialogButtonBox::accepted, &fenetre, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, &fenetre, &QDialog::reject);
    return b;
}

Numeriseur* numeriseur()
{
    // charge may return null when the scanner module cannot be loaded; callers then stop after
    // this message.
    Numeriseur* n = Numeriseur::charge();
    if (!n)
        dialogues().information(kAttention, QStringLiteral("La numérisation n'est pas disponible : le module "
                                                           "du scanner est absent."));
    return n;
}

// La recherche des scanners (réseau, USB) dure parfois plusieurs secondes : elle se fait hors du
// fil de la fenêtre, qui reste dessinée, avec une boîte d'attente.
QList<Numeriseur::Source> sourcesTrouvees(Numeriseur& n, QWidget* parent)
{
    QString erreur;
    QList<Numeriseur::Source> sources;
    // The thread writes sources and erreur through references to these locals; they are read only
    // after the loop has quit and wait() has returned.
    std::unique_ptr<QThread> fil(QThread::create([&] { sources = n.sources(&erreur); }));
    // No cancel text and a 0..0 range give a busy box that cannot be cancelled.
    QProgressDialog attente(QStringLiteral("Recherche des scanners..."), QString(), 0, 0, parent);
    attente.setObjectName(QStringLiteral("RechercheScanners"));
    attente.setWindowTitle(QStringLiteral("Sélectionner source"));
    attente.setWindowModality(Qt::WindowModal);
    attente.setMinimumDuration(0);
    attente.hide();
    // Montrée seulement si la recherche dure : une réponse rapide ne fait pas clignoter de boîte.
    QTimer::singleShot(500, &attente, [&attente] { attente.show(); });
    QEventLoop boucle;
    QObject::connect(fil.get(), &QThread::finished, &boucle, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fil->start();
    boucle.exec();
    fil->wait();
    QApplication::restoreOverrideCursor();
    attente.reset();
    // An empty list gets a message even without error text, so callers can simply return on empty.
    if (sources.isEmpty())
        dialogues().information(kAttention, erreur.isEmpty()
                                                ? QStringLiteral("Aucun scanner n'a été trouvé.")
                                                : QStringLiteral("Aucun scanner n'a été trouvé : ") + erreur);
    return sources;
}

} // namespace

TForm20::TForm20(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm20>())
{
    ui->setupUi(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TForm20::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TForm20::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TForm20::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TForm20::BitBtn4Click);
    connect(ui->BitBtn5, &QPushButton::clicked, this, &TForm20::BitBtn5Click);
}

TForm20::~TForm20() = default;

void TForm20::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its screen each time it is shown.
    if (const QScreen* ecran = screen())
        move(ecran->availableGeometry().center() - rect().center());
}

// Choix de la source parmi celles que SANE trouve, en place du dialogue de sources TWAIN.
void TForm20::BitBtn1Click()
{
    Numeriseur* n = numeriseur();
    if (!n)
        return;
    const QList<Numeriseur::Source> sources = sourcesTrouvees(*n, this);
    if (sources.isEmpty())
        return;
    QDialog choix(this);
    choix.setObjectName(QStringLiteral("ChoixSource"));
    choix.setWindowTitle(QStringLiteral("Sélectionner source"));
    auto* liste = new QListWidget(&choix);
    liste->setObjectName(QStringLiteral("ListeSources"));
    for (const Numeriseur::Source& s : sources) {
        // A blank description falls back to the SANE name; the name itself is kept in UserRole and
        // is what m_source stores.
        auto* ligne = new QListWidgetItem(s.description.trimmed().isEmpty() ? s.nom : s.description, liste);
        ligne->setData(Qt::UserRole, s.nom);
        if (s.nom == m_source)
            liste->setCurrentItem(ligne);
    }
    // Without a previous choice in the list, the first scanner is preselected so that OK always
    // has a row.
    if (!liste->currentItem())
        liste->setCurrentRow(0);
    connect(liste, &QListWidget::itemDoubleClicked, &choix, &QDialog::accept);
    auto* disposition = new QVBoxLayout(&choix);
    disposition->addWidget(liste);
    disposition->addWidget(boutons(choix));
    if (choix.exec() == QDialog::Accepted && liste->currentItem())
        m_source = liste->currentItem()->data(Qt::UserRole).toString();
}

// Mode et résolution choisis dans une petite fenêtre en place de celle du scanner ; la page se lit
// hors du fil de la fenêtre, qui reste vivante, avec son avancement et de quoi l'arrêter.
void TForm20::BitBtn2Click()
{
    Numeriseur* n = numeriseur();
    if (!n)
        return;
    QString source = m_source;
    // With no source chosen yet, a search runs and the first scanner found is used, without
    // changing m_source.
    if (source.isEmpty()) {
        const QList<Numeriseur::Source> sources = sourcesTrouvees(*n, this);
        if (sources.isEmpty())
            return;
        source = sources.first().nom;
    }
    Numeriseur::Reglages reglages;
    QString erreur;
    if (!n->reglages(source, &reglages, &erreur)) {
        dialogues().information(kAttention, QStringLiteral("Le scanner ne répond pas : ") + erreur);
        return;
    }

    QDialog choix(this);
    choix.setObjectName(QStringLiteral("ReglagesNumerisation"));
    choix.setWindowTitle(QStringLiteral("Numériser en A4"));
    auto* modes = new QComboBox(&choix);
    modes->setObjectName(QStringLiteral("ComboMode"));
    for (const QString& mode : std::as_const(reglages.modes))
        modes->addItem(libelleMode(mode), mode);
    // findData gives -1 when the current mode is not in the list; max(0, ...) then picks the first
    // entry.
    modes->setCurrentIndex(std::max(0, modes->findData(reglages.mode)));
    auto* resolutions = new QComboBox(&choix);
    resolutions->setObjectName(QStringLiteral("ComboResolution"));
    for (int r : std::as_const(reglages.resolutions))
        resolutions->addItem(QString::number(r) + QStringLiteral(" ppp"), r);
    const int proposee = resolutions->findData(kResolutionProposee);
    // 150 ppp is taken when offered, otherwise the scanner's current resolution, otherwise the
    // first entry: with {75, 300, 600} and a current value of 300, the box shows 300.
    resolutions->setCurrentIndex(proposee >= 0 ? proposee
                                               : std::max(0, resolutions->findData(reglages.resolution)));
    auto* formulaire = new QFormLayout(&choix);
    formulaire->addRow(QStringLiteral("Mode :"), modes);
    formulaire->addRow(QStringLiteral("Résolution :"), resolutions);
    formulaire->addRow(boutons(choix));
    if (choix.exec() != QDialog::Accepted)
        return;
    const QString mode = modes->currentData().toString();
    const int resolution = resolutions->currentData().toInt();

    struct Travail
    {
        std::atomic<bool> annule{false};
        std::atomic<int> fait{0};
        QImage image;
        QString erreur;
    };
    // The job state is shared with the thread lambda; annule is passed to numeriseA4 by reference,
    // and fait receives each progress report.
    const auto travail = std::make_shared<Travail>();
    std::unique_ptr<QThread> fil(QThread::create([n, travail, source, mode, resolution] {
        travail->image = n->numeriseA4(
            source, mode, resolution, [travail](int fait) { travail->fait = fait; }, travail->annule,
            &travail->erreur);
    }));
    // The bar runs from 0 to 1000 and is set only from fait; auto reset and auto close are off, so
    // reaching the maximum does not hide the box before the thread ends.
    QProgressDialog progression(QStringLiteral("Numérisation en cours..."), QStringLiteral("Annuler"), 0,
                                1000, this);
    progression.setObjectName(QStringLiteral("AvancementNumerisation"));
    progression.setWindowTitle(QStringLiteral("Numériser en A4"));
    progression.setWindowModality(Qt::WindowModal);
    progression.setAutoReset(false);
    progression.setAutoClose(false);
    progression.setMinimumDuration(0);
    connect(&progression, &QProgressDialog::canceled, this, [travail] { travail->annule = true; });
    QEventLoop boucle;
    connect(fil.get(), &QThread::finished, &boucle, &QEventLoop::quit);
    // The progress value is polled every 50 ms on the window's thread instead of being set from
    // the worker thread.
    QTimer sonde;
    connect(&sonde, &QTimer::timeout, &progression, [&] { progression.setValue(travail->fait); });
    sonde.start(50);
    progression.setValue(0);
    // Une page arrêtée se lit encore jusqu'au bout : la fenêtre attend, ses boutons inactifs.
    const QList<QPushButton*> boutons{ui->BitBtn1, ui->BitBtn2, ui->BitBtn3, ui->BitBtn4, ui->BitBtn5};
    QList<bool> actifs;
    // The enabled state of each button is saved and restored afterwards, so print and save stay
    // disabled when there is still no image.
    for (QPushButton* b : boutons) {
        actifs << b->isEnabled();
        b->setEnabled(false);
    }
    fil->start();
    boucle.exec();
    fil->wait();
    progression.close();
    for (qsizetype i = 0; i < boutons.size(); ++i)
        boutons[i]->setEnabled(actifs[i]);
    // A non-null image is shown whether or not the scan was cancelled; without one, a message
    // appears only for a failure that was not a cancel and has error text.
    if (!travail->image.isNull()) {
        montreImage(travail->image);
        return;
    }
    if (!travail->annule && !travail->erreur.isEmpty())
        dialogues().information(kAttention, QStringLiteral("La numérisation a échoué : ") + travail->erreur);
}

void TForm20::montreImage(const QImage& image)
{
    // Keeps the image for printing and saving, and enables both of those buttons.
    m_image = image;
    ui->Images1->setPixmap(QPixmap::fromImage(image));
    ui->BitBtn3->setEnabled(true);
    ui->BitBtn4->setEnabled(true);
}

Etats::Etat TForm20::etat() const
{
    // An A4 portrait page with 5 mm margins and a single title band 287 high that holds the image.
    Etats::Etat etat({QPageSize(QPageSize::A4), QPageLayout::Portrait, {5, 5, 5, 5}});
    etat.setTitre(287, [this](Etats::Bande& bande) {
        // Étirée sur toute la boîte, comme l'image de l'état : la page numérisée a déjà ses proportions.
        bande.peintre().drawImage(bande.versPoints(QRectF(0, 0, 199, 286)), m_image);
    });
    return etat;
}

bool TForm20::imprimeVers(QPagedPaintDevice& sortie) const
{
    return etat().imprime(sortie);
}

void TForm20::BitBtn3Click()
{
    if (m_image.isNull()) {
        dialogues().information(kAttention,
                                QStringLiteral("Aucun document scanné disponible pour l'impression"));
    } else {
        QPrinter imprimante(QPrinter::HighResolution);
        etat().apercu(imprimante, this, windowTitle());
    }
    // The dialog closes with accept after the preview, or after the message when there is no
    // image.
    accept();
}

QByteArray TForm20::jpeg() const
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // The buffer writes into octets, so the returned array holds the encoded JPEG at quality 80.
    m_image.save(&tampon, "JPG", 80);
    return octets;
}

void TForm20::BitBtn4Click()
{
    // The image is encoded before the file dialog opens; the dialog proposes scans/ under
    // m_dossierBase, the name m_nomScan and the jpg suffix.
    const QByteArray octets = jpeg();
    const QString chemin = dialogues().fichierAEnregistrer(
        QStringLiteral("Enregistrer le courrier scanné"), m_dossierBase + QStringLiteral("/scans/"),
        m_nomScan, QStringLiteral("*.jpg|*.jpg"), QStringLiteral("jpg"));
    if (!chemin.isEmpty()) {
        // Un nom déjà pris est remplacé ; un fichier impossible à écrire ne donne pas de message.
        QFile fichier(chemin);
        if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fichier.write(octets);
    }
    // The dialog closes whether the file was saved, skipped or could not be written.
    accept();
}

void TForm20::BitBtn5Click()
{
    // exec then returns Rejected, unlike print and save, which close with accept.
    reject();
}
