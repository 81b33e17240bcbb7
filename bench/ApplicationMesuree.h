// Application des programmes lancés par les mesures de démarrage : elle écrit « montree » sur sa
// sortie au premier affichage complet de la fenêtre attendue (la notification de son exposition,
// ou de sa mise à jour, revient quand tout est peint et transmis à l'écran), et le lanceur arrête
// là son chronomètre.
#pragma once

#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <functional>

class ApplicationMesuree : public QApplication
{
public:
    // `estAttendue` reconnaît la fenêtre dont l'affichage compte ; `montree` suit son affichage.
    ApplicationMesuree(int& argc, char** argv, std::function<bool(QWindow*)> estAttendue,
                       std::function<void()> montree = {})
        : QApplication(argc, argv)
        , m_estAttendue(std::move(estAttendue))
        , m_montree(std::move(montree))
    {
    }

    bool notify(QObject* cible, QEvent* evenement) override
    {
        const bool resultat = QApplication::notify(cible, evenement);
        if (!m_vue && (evenement->type() == QEvent::Expose || evenement->type() == QEvent::UpdateRequest)) {
            auto* fenetre = qobject_cast<QWindow*>(cible);
            if (fenetre && m_estAttendue(fenetre)) {
                m_vue = true;
                if (m_montree)
                    m_montree();
                std::printf("montree\n");
                std::fflush(stdout);
            }
        }
        return resultat;
    }

private:
    std::function<bool(QWindow*)> m_estAttendue;
    std::function<void()> m_montree;
    bool m_vue = false;
};
