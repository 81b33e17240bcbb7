// Panneau « Alerte produit » de l'onglet Utilitaires : Vigilo lancé à l'ouverture de Kalvo, ou avec
// la session, et l'alerte automatique avant la date limite des fiches enregistrées.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class PanneauAlerte;
}

class PanneauAlerte : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauAlerte)

public:
    PanneauAlerte(const QString& cheminKalvo, QWidget* parent);
    ~PanneauAlerte() override;

    // État du drapeau lu au démarrage par lanceVigilo.
    void montreDrapeau(bool coche);
    void CheckBox2Click();
    void BitBtn9Click();
    void BitBtn19Click();
    void TesteRaccourci();
    void CheckBoxAlerteAutoClick();

private:
    void enregistreAlerteAuto();

    std::unique_ptr<Ui::PanneauAlerte> ui;
    QString m_cheminKalvo;
};
