// Navigateur intégré de l'onglet « Web », tel que le voient les saisies : les seules opérations et les
// seuls événements dont elles ont besoin. Le moteur vit dans un module chargé après le premier dessin
// de la fenêtre : le programme ne relie aucune de ses bibliothèques, qui coûtent cher à charger.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class Navigateur : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Navigateur)

public:
    ~Navigateur() override;

    // À appeler avant de créer l'application : Chromium refuse de démarrer en root avec son bac à
    // sable, qui n'est donc coupé que pour root ; contextes OpenGL partagés, comme le veut le moteur
    // chargé après coup.
    static void prepareMoteur();
    // Le navigateur du module, enfant de `parent` ; nul, la raison au journal, quand le module manque
    // ou ne se charge pas.
    static Navigateur* charge(QWidget* parent);

    virtual void Navigate(const QString& adresse) = 0;
    // Rend faux quand l'historique ne permet pas de revenir.
    virtual bool GoBack() = 0;
    virtual void Stop() = 0;
    // La sélection de la page (ou d'un de ses cadres) dans le presse-papiers, en texte brut ;
    // sans sélection, le presse-papiers n'est pas touché.
    virtual void CopieSelection() = 0;
    // Adresse en cours de chargement.
    virtual QString LocationURL() const = 0;
    // Adresse du document affiché.
    virtual QString DocumentURL() const = 0;
    virtual std::optional<QString> innerTextCadre(int index) = 0;
    virtual std::optional<QString> innerHtmlCadre(int index) = 0;
    // Attend (bornée) que la page affichée reçoive la souris : avant, des clics ne l'atteignent pas.
    virtual bool attendEntrees() = 0;
    // Durée maximale d'attente d'une lecture du document.
    virtual void setDelaiLecture(int ms) = 0;
    // La vue de la page, qui reçoit les événements de souris.
    virtual QWidget* vue() const = 0;

signals:
    void BeforeNavigate2(const QUrl& adresse);
    void NavigateComplete2();
    void DocumentComplete(const QString& adresse);
    // `annule` est mis à vrai quand la fenêtre est refusée.
    void NewWindow2(bool& annule);
    void Enter();

protected:
    explicit Navigateur(QWidget* parent);
};

// Fabrique exportée par le module du navigateur.
extern "C" Navigateur* kalvo_cree_navigateur(QWidget* parent);
