/*
 * Holds the camera-sound popup menu, parented to the given widget, with two checkable entries. The
 * checks show the sound setting stored under m_cheminKalvo, and the entries change it. SonAppareil
 * rereads that setting on every call, updates the checks, and plays the sound only when the
 * setting is on. The player is loaded the first time a sound is needed.
 */
#include "main/capture/BruitageAppareil.h"

#include "main/capture/LecteurSon.h"
#include "main/capture/ReglageSon.h"

#include <QMenu>
#include <QUrl>
#include <utility>

BruitageAppareil::BruitageAppareil(QString cheminKalvo, QWidget* parent)
    : QObject(parent)
    , m_cheminKalvo(std::move(cheminKalvo))
    , m_menu(new QMenu(parent))
{
    m_menu->setObjectName(QStringLiteral("PopupMenuSon"));
    m_bruitage = m_menu->addAction(QStringLiteral("bruitage appareil photo"));
    m_bruitage->setObjectName(QStringLiteral("Bruitageappareilphoto1"));
    m_sansBruitage = m_menu->addAction(QStringLiteral("sans bruitage"));
    m_sansBruitage->setObjectName(QStringLiteral("sansbruitage1"));
    for (QAction* entree : {m_bruitage, m_sansBruitage})
        entree->setCheckable(true);
    connect(m_bruitage, &QAction::triggered, this, &BruitageAppareil::Bruitageappareilphoto1Click);
    connect(m_sansBruitage, &QAction::triggered, this, &BruitageAppareil::sansbruitage1Click);
    // Le menu montre le réglage en vigueur, même avant le premier bruit.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { coche(Capture::SonActive(m_cheminKalvo)); });
}

BruitageAppareil::~BruitageAppareil() = default;

void BruitageAppareil::coche(bool actif)
{
    m_bruitage->setChecked(actif);
    m_sansBruitage->setChecked(!actif);
}

void BruitageAppareil::SonAppareil()
{
    const bool actif = Capture::SonActive(m_cheminKalvo);
    // The checks follow the stored setting on each call, even when no sound is played.
    coche(actif);
    if (!actif)
        return;
    // std::exchange returns the old flag, so loading is tried only once. When it yields null, no
    // later call retries and the sound stays silent.
    if (!std::exchange(m_lecteurCherche, true))
        m_lecteur.reset(LecteurSon::charge());
    if (m_lecteur)
        m_lecteur->joue(QUrl::fromLocalFile(Capture::FichierSonAppareil(m_cheminKalvo)));
}

void BruitageAppareil::Bruitageappareilphoto1Click()
{
    // The checks change at once, before the setting is saved.
    coche(true);
    Capture::ChangeSonAppareil(m_cheminKalvo, true);
}

void BruitageAppareil::sansbruitage1Click()
{
    coche(false);
    Capture::ChangeSonAppareil(m_cheminKalvo, false);
}
