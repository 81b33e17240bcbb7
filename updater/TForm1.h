// Relevo, le programme de mise à jour : une fenêtre qui propose le chemin du programme à remplacer,
// télécharge le nouveau Kalvo du serveur maison, vérifie sa signature, le met en place et le lance.
#pragma once

#include "updater/InstallationMiseAJour.h"

#include <QWidget>
#include <memory>

namespace Relevo {

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(int delaiSilenceMs = kDelaiSilenceMs, QWidget* parent = nullptr);
    ~TForm1() override;

    void FormShow();
    void RbButton1Click();
    void Telecharge();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm1> ui;
    int m_delaiSilenceMs;
    bool m_montree = false;
};

} // namespace Relevo
