// Navigateur intégré sur le moteur de Qt WebEngine, dans son module : le seul code qui relie le
// moteur. Les lectures du document attendent leur réponse dans une boucle qui laisse vivre la
// fenêtre, bornée dans le temps ; une lecture qui échoue ne rend aucun texte.
#pragma once

#include "main/capture/Navigateur.h"

#include <QList>
#include <QPointer>
#include <QWebEngineView>

class NavigateurWeb : public Navigateur
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigateurWeb)

public:
    explicit NavigateurWeb(QWidget* parent = nullptr);
    ~NavigateurWeb() override;

    void Navigate(const QString& adresse) override;
    bool GoBack() override;
    void Stop() override;
    void CopieSelection() override;
    QString LocationURL() const override;
    QString DocumentURL() const override;
    std::optional<QString> innerTextCadre(int index) override;
    std::optional<QString> innerHtmlCadre(int index) override;
    bool attendEntrees() override;
    void setDelaiLecture(int ms) override { m_delaiLecture = ms; }
    QWebEngineView* vue() const override { return m_vue; }

private:
    class Page;
    std::optional<QString> execute(const QString& script);
    bool nouvelleFenetreRefusee();
    void navigationDemandee(const QUrl& adresse, bool principal);
    void attendCadres(int chargement, int essai, const QUrl& cadre);

    QWebEngineView* m_vue = nullptr;
    // Fenêtres ouvertes par les pages quand le blocage le permet.
    QList<QPointer<QWebEngineView>> m_fenetres;
    Page* m_page = nullptr;
    int m_delaiLecture = 5000;
    bool m_focusDedans = false;
    // Numéro du chargement en cours : une fin annoncée pour un chargement dépassé est ignorée.
    int m_chargement = 0;
    bool m_pageEnChargement = false;
    // Navigations (de la page ou d'un cadre) annoncées et pas encore suivies de leur fin.
    int m_navigationsSansReponse = 0;
};
