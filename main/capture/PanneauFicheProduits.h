// Panneau « Edition fiche » de l'onglet Produits (Panel2) : la copie du dernier texte de saisie
// (Memo8), que le bouton RbButton32 de l'onglet montre et cache. Le panneau existe dès le
// lancement, avant l'onglet lui-même : les saisies de l'onglet Web écrivent dans Memo8.
#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

class PanneauFicheProduits : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauFicheProduits)

public:
    explicit PanneauFicheProduits(QWidget* TabSheet2);

    QPlainTextEdit* Memo8() const { return m_memo8; }
    // Le bouton « Edition fiche » de l'onglet Produits, construit avec lui.
    void lieBouton(QPushButton* RbButton32);
    void RbButton32Click();
    void Image29Click();
    // Tag de RbButton32 : 1 tant que le panneau est ouvert par lui.
    int tagBouton() const { return m_tag; }

private:
    QPlainTextEdit* m_memo8;
    QPushButton* m_bouton = nullptr;
    int m_tag = 0;
};
