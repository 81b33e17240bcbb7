// Bruit d'appareil photo de la fin d'une capture, et les deux entrées du menu de
// « Saisie fiche » qui l'activent ou le coupent. Sans sortie son, rien n'est joué, sans erreur.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSoundEffect;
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
    const QSoundEffect& lecteur() const { return *m_lecteur; }

    void SonAppareil();
    void Bruitageappareilphoto1Click();
    void sansbruitage1Click();

private:
    void coche(bool actif);

    QString m_cheminKalvo;
    QMenu* m_menu = nullptr;
    QAction* m_bruitage = nullptr;
    QAction* m_sansBruitage = nullptr;
    QSoundEffect* m_lecteur = nullptr;
};
