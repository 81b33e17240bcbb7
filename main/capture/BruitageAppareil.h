// Bruit d'appareil photo de la fin d'une capture, et les deux entrées du menu de
// « Saisie fiche » qui l'activent ou le coupent. Le lecteur est chargé au premier son joué ; sans
// lui ou sans sortie son, rien n'est joué, sans erreur.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class LecteurSon;
class QWidget;

class BruitageAppareil : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BruitageAppareil)

public:
    BruitageAppareil(QString cheminKalvo, QWidget* parent);
    ~BruitageAppareil() override;

    // Menu à donner au bouton « Saisie fiche ».
    QMenu* menu() const { return m_menu; }
    // Nul tant qu'aucun son n'a été joué, ou quand le lecteur n'a pu être chargé.
    const LecteurSon* lecteur() const { return m_lecteur.get(); }

    void SonAppareil();
    void Bruitageappareilphoto1Click();
    void sansbruitage1Click();

private:
    void coche(bool actif);

    QString m_cheminKalvo;
    QMenu* m_menu = nullptr;
    QAction* m_bruitage = nullptr;
    QAction* m_sansBruitage = nullptr;
    std::unique_ptr<LecteurSon> m_lecteur;
    // Le module du son n'est cherché qu'une fois : son absence n'est notée qu'une fois au journal.
    bool m_lecteurCherche = false;
};
