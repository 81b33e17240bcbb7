// Glissement des panneaux « Edition fiche » (Panel66 de l'onglet Web, Panel2 de l'onglet
// Produits) : un appui sur un panneau lève le drapeau, chaque mouvement de la souris sur lui le
// déplace de la position du pointeur dans le panneau, le relâchement baisse le drapeau. Le titre
// Label66 lève et baisse le même drapeau, sans rien déplacer.
#pragma once

#include <QList>
#include <QObject>

class QWidget;

class GlissementPanneaux : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlissementPanneaux)

public:
    explicit GlissementPanneaux(QObject* parent)
        : QObject(parent)
    {
    }

    void suitPanneau(QWidget* panneau);
    void suitTitre(QWidget* titre);
    bool glisse() const { return m_glisse; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    QList<QWidget*> m_panneaux;
    bool m_glisse = false;
};
