// Deux programmes de mesure, lancés comme processus par bench_demarrage : Kalvo jusqu'à sa
// fenêtre montrée (sans boucle des messages), ou le plancher d'une fenêtre à dix onglets.
// Chacun écrit « montree » sur sa sortie dès que sa fenêtre principale est peinte et affichée :
// le lanceur arrête là son chronomètre, sans compter la fin du processus.
// Avec l'argument --memoire, il écrit aussi à la fin une ligne
// « memoire <VmHWM> <anonyme> <db> <VmHWM fin> <anonyme fin> » en Kio : le pic de mémoire
// résidente (VmHWM, pages des fichiers comprises) et le pic de mémoire anonyme (RssAnon +
// RssShmem : sans aucune page de fichier, ni bibliothèques ni tables projetées par SQLite) jusqu'à
// la fenêtre montrée, le plus grand nombre de pages des fichiers .db projetées et résidentes, puis
// les deux mêmes pics sur tout le lancement, qui dure alors deux secondes de plus pour laisser
// finir le travail remis après le premier dessin (navigateur, fenêtres secondaires). Les pics relevés en
// cours de route le sont par un fil qui lit /proc/self toutes les 2 ms (les pages des .db toutes les 20 ms) :
// ce fil ne tourne que dans ces lancements-là, qui ne sont pas chronométrés.
#include "bench/ApplicationMesuree.h"
#include "common/DialoguesQt.h"
#include "common/TraductionsQt.h"
#include "main/app/Lancement.h"
#include "main/capture/ChargeurModule.h"
#include "main/capture/Navigateur.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

// Somme des Rss des projections de fichiers .db, lue dans /proc/self/smaps.
qint64 pagesDbResidentes()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression entete(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    qint64 total = 0;
    bool db = false;
    for (const QByteArray& ligne : smaps.readAll().split('\n')) {
        if (entete.match(QString::fromLatin1(ligne.left(40))).hasMatch())
            db = ligne.trimmed().endsWith(".db");
        else if (db && ligne.startsWith("Rss:"))
            total += ligne.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}

// Valeur en Kio d'une ligne de /proc/self/status.
qint64 statut(const QByteArray& contenu, const char* cle)
{
    const QByteArray debut = QByteArray(cle) + ':';
    for (const QByteArray& ligne : contenu.split('\n'))
        if (ligne.startsWith(debut))
            return ligne.mid(debut.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

QByteArray litStatut()
{
    QFile status(QStringLiteral("/proc/self/status"));
    return status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
}

class Releve
{
public:
    Releve()
        : m_fil([this] {
            for (int tour = 0; !m_fin; ++tour) {
                const QByteArray s = litStatut();
                m_anonyme = std::max(m_anonyme.load(), statut(s, "RssAnon") + statut(s, "RssShmem"));
                if (tour % 10 == 0)
                    m_db = std::max(m_db.load(), pagesDbResidentes());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~Releve()
    {
        m_fin = true;
        m_fil.join();
        const QByteArray s = litStatut();
        const qint64 anonyme = std::max(m_anonyme.load(), statut(s, "RssAnon") + statut(s, "RssShmem"));
        // VmHWM relu à la fin peut être en retard sur celui lu en route : le plus grand des deux.
        std::printf("memoire %lld %lld %lld %lld %lld\n", static_cast<long long>(m_picMontree),
                    static_cast<long long>(m_anonymeMontree), static_cast<long long>(m_db.load()),
                    static_cast<long long>(std::max(m_picMontree, statut(s, "VmHWM"))),
                    static_cast<long long>(anonyme));
        std::fflush(stdout);
    }
    // Les pics atteints quand la fenêtre est montrée.
    void fige()
    {
        const QByteArray s = litStatut();
        m_picMontree = statut(s, "VmHWM");
        m_anonymeMontree = std::max(m_anonyme.load(), statut(s, "RssAnon") + statut(s, "RssShmem"));
    }
    Releve(const Releve&) = delete;
    Releve& operator=(const Releve&) = delete;

private:
    std::atomic<bool> m_fin = false;
    std::atomic<qint64> m_anonyme = 0;
    std::atomic<qint64> m_db = 0;
    std::thread m_fil;
    qint64 m_picMontree = 0;
    qint64 m_anonymeMontree = 0;
};

constexpr int kDureeApresDessinMs = 2000;

// Le relevé du lancement en cours, s'il y en a un.
Releve* releveEnCours = nullptr;

} // namespace

int main(int argc, char** argv)
{
    std::optional<Releve> releve;
    if (argc > 1 && qstrcmp(argv[1], "--memoire") == 0)
        releveEnCours = &releve.emplace();
#ifndef KALVO_PLANCHER
    Navigateur::prepareMoteur();
    // Comme Kalvo, avec ses modules, construits à côté de lui.
    Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
#endif
    ApplicationMesuree app(
        argc, argv,
        [](QWindow* fenetre) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == fenetre && qobject_cast<QMainWindow*>(w) && w->isVisible())
                    return true;
            return false;
        },
        [] {
            if (releveEnCours)
                releveEnCours->fige();
        });
#ifdef KALVO_PLANCHER
    QMainWindow fenetre;
    fenetre.resize(1034, 723);
    auto* onglets = new QTabWidget(&fenetre);
    for (int i = 0; i < 10; ++i)
        onglets->addTab(new QWidget, QStringLiteral("Onglet %1").arg(i));
    fenetre.setCentralWidget(onglets);
    fenetre.show();
    QCoreApplication::processEvents();
    return 0;
#else
    // Comme main.cpp : traductions de Qt, nom du programme, dialogues.
    chargeTraductionsQt(app);
    QCoreApplication::setApplicationName(QStringLiteral("Kalvo.exe"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    // Le relevé de mémoire laisse finir ce que la fenêtre remet après son premier dessin
    // (fenêtres secondaires, navigateur et sa page blanche) avant de quitter.
    if (releveEnCours) {
        // exit et non quit, qui fermerait la fenêtre et poserait la question de la sauvegarde.
        QTimer::singleShot(kDureeApresDessinMs, &app, [] { QCoreApplication::exit(0); });
        return LanceKalvo(true);
    }
    return LanceKalvo(false);
#endif
}
