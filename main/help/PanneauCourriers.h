// Cadre « Courriers » de l'onglet Utilitaires : numérisation d'une lettre, lettres numérisées et
// lettres enregistrées, suivi d'un envoi sur la page de la poste.
#pragma once

#include <QGroupBox>
#include <memory>

namespace Catalogue {
class CatalogueTables;
}
namespace Ui {
class PanneauCourriers;
}
class TForm20;
class TForm5;

class PanneauCourriers : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanneauCourriers)

public:
    PanneauCourriers(Catalogue::CatalogueTables& tables, const QString& appFolder, QWidget* parent = nullptr);
    ~PanneauCourriers() override;

    // Fenêtres de numérisation et d'édition, créées après l'onglet.
    void lieFenetres(TForm20* form20, TForm5* form5);

    // NomRembours de la demande de remboursement courante, "scandefaut" quand il ne peut être lu.
    QString nomScan() const;

    void BitBtn13Click();
    void BitBtn40Click();
    void BitBtn24Click();
    void BitBtn14Click();

private:
    std::unique_ptr<Ui::PanneauCourriers> ui;
    Catalogue::CatalogueTables& m_tables;
    QString m_appFolder;
    TForm20* m_form20 = nullptr;
    TForm5* m_form5 = nullptr;
};
