// Aide en ligne de la fenêtre principale : le bouton « Aide en ligne », le mode aide (pointeur
// en point d'interrogation et menu d'aide sur les contrôles qui ont une aide), les menus d'aide
// dont chaque entrée ouvre sa page avec le système, et le panneau qui explique l'aide.
#pragma once

#include <QCursor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class AideEnLigne : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AideEnLigne)

public:
    // `fenetre` : la fenêtre principale, où les contrôles sont cherchés par leur nom ; le bouton se
    // pose dans le coin des onglets `onglets`. `prepare` construit les onglets qui ne le sont pas
    // encore, pour que le mode aide les trouve.
    AideEnLigne(const QString& appFolder, QWidget* fenetre, QTabWidget* onglets,
                std::function<void()> prepare);
    ~AideEnLigne() override;

    void RbButton2Click() { DeclencheAide(); }
    void DeclencheAide();
    void ArreteAide();
    bool modeAide() const { return m_modeAide; }
    void Fonctionnementdelaide2Click();
    void Memo3Click();
    void Panel11Click();
    void Label1Click();

    QMenu* menu(const QString& nom) const { return m_menus.value(nom); }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    struct Attache
    {
        QPointer<QWidget> controle;
        QMenu* menu;
        std::optional<QCursor> curseur; // celui d'avant le mode aide, s'il en avait un
        QString bulle;                  // bulle retirée pendant le mode aide
    };

    QWidget* cherche(const char* onglet, const char* nom) const;
    void attacheAide(QWidget* controle, QMenu* menu, bool sansBulle = false);
    void attacheToujours(QWidget* controle, QMenu* menu);
    void placeTranPanel2();

    QString m_appFolder;
    QWidget* m_fenetre;
    std::function<void()> m_prepare;
    QPushButton* RbButton2;
    QHash<QString, QMenu*> m_menus;
    QMenu* PopupMenu10;
    QFrame* Panel11;
    QPlainTextEdit* Memo3;
    QLabel* Label1;
    QWidget* TranPanel2 = nullptr;
    QList<Attache> m_attaches;
    // Menus attachés aussi hors du mode aide (liste de l'onglet Web, onglet Courriers).
    QHash<QObject*, QMenu*> m_toujours;
    bool m_modeAide = false;
};
