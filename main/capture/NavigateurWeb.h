// Navigateur intégré de l'onglet « Web » : les seules opérations et les seuls événements dont les
// saisies ont besoin. Les lectures du document attendent leur réponse dans une boucle qui laisse
// vivre la fenêtre, bornée dans le temps ; une lecture qui échoue ne rend aucun texte.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QWebEngineView;
class QWebEnginePage;

class NavigateurWeb : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigateurWeb)

public:
    explicit NavigateurWeb(QWidget* parent = nullptr);
    ~NavigateurWeb() override;

    // À appeler avant de créer l'application : Chromium refuse de démarrer en root avec son bac à
    // sable, qui n'est donc coupé que pour root ; contextes OpenGL partagés, comme le veut le moteur.
    static void prepareMoteur();

    void Navigate(const QString& adresse);
    // Rend faux quand l'historique ne permet pas de revenir.
    bool GoBack();
    void Stop();
    // La sélection de la page (ou d'un de ses cadres) dans le presse-papiers, en texte brut ;
    // sans sélection, le presse-papiers n'est pas touché.
    void CopieSelection();
    // Adresse en cours de chargement.
    QString LocationURL() const;
    // Adresse du document affiché.
    QString DocumentURL() const;
    std::optional<QString> innerTextCadre(int index);
    std::optional<QString> innerHtmlCadre(int index);

    // Attend (bornée) que la page affichée reçoive la souris : avant, des clics ne l'atteignent pas.
    bool attendEntrees();

    // Durée maximale d'attente d'une lecture du document.
    void setDelaiLecture(int ms) { m_delaiLecture = ms; }

    QWebEngineView* vue() const { return m_vue; }

signals:
    void BeforeNavigate2(const QUrl& adresse);
    void NavigateComplete2();
    void DocumentComplete(const QString& adresse);
    // `annule` est mis à vrai quand la fenêtre est refusée.
    void NewWindow2(bool& annule);
    void Enter();

private:
    class Page;
    std::optional<QString> execute(const QString& script);
    bool nouvelleFenetreRefusee();
    void attendCadres(int chargement, int essai);

    QWebEngineView* m_vue = nullptr;
    // Fenêtres ouvertes par les pages quand le blocage le permet.
    QList<QPointer<QWebEngineView>> m_fenetres;
    Page* m_page = nullptr;
    int m_delaiLecture = 5000;
    bool m_focusDedans = false;
    // Numéro du chargement en cours : une fin annoncée pour un chargement dépassé est ignorée.
    int m_chargement = 0;
};
