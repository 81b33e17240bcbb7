// État d'une page de mini visuels : le titre, puis seize cases d'image et de nom à leurs
// places fixes sur la feuille A4.
#pragma once

#include "main/lists/PageVisuels.h"
#include "main/shell/Etat.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <memory>

class QPrinter;
namespace Ui {
class TFormImprimeVisuels;
}

class TFormImprimeVisuels : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormImprimeVisuels)

public:
    explicit TFormImprimeVisuels(QWidget* parent = nullptr);
    ~TFormImprimeVisuels() override;

    // Case `numero` (0 à 15) : QRImage et QRMemo de l'état.
    void setCase(int numero, const QImage& image, const QString& nom);
    void videCases();
    // Adresse du site d'accueil, au milieu du titre.
    void setAdresseSite(const QString& adresse) { m_adresseSite = adresse; }

    Etats::Etat etat() const;
    // Aperçu modal de l'état, d'où l'on imprime.
    void ImprimeVisuels();
    // Les tests remplacent l'aperçu (par exemple par une impression dans un PDF) ; vide =
    // l'aperçu de Qt sur l'imprimante du système.
    void setApercu(std::function<void(const Etats::Etat&)> apercu) { m_apercu = std::move(apercu); }

private:
    struct Case
    {
        QImage image;
        QString nom;
    };

    std::unique_ptr<Ui::TFormImprimeVisuels> ui;
    std::array<Case, Visuels::kVisuelsParPage> m_cases;
    QString m_adresseSite;
    std::function<void(const Etats::Etat&)> m_apercu;
    std::unique_ptr<QPrinter> m_imprimante;
};
