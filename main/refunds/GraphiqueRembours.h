// Graphique des deux totaux de l'onglet « Rembours. », tel que le voit l'onglet. Son dessin vit
// dans un module chargé au premier affichage de l'onglet : le programme ne relie pas Qt Charts,
// et sans le module l'onglet marche sans graphique.
#pragma once

#include <QWidget>
#include <optional>

class GraphiqueRembours : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GraphiqueRembours)

public:
    enum Serie { MontantPrevu = 0, MontantReel = 1 };

    ~GraphiqueRembours() override;

    // Le graphique du module, enfant de `parent` ; nul, la raison au journal, quand le module
    // manque ou ne se charge pas.
    static GraphiqueRembours* charge(QWidget* parent);

    // Un total absent (aucun enregistrement) laisse sa barre vide.
    virtual void montreTotaux(std::optional<double> prevu, std::optional<double> reel) = 0;
    virtual std::optional<double> valeur(Serie serie) const = 0;

signals:
    void doubleClic();

protected:
    explicit GraphiqueRembours(QWidget* parent);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Fabrique exportée par le module du graphique.
extern "C" GraphiqueRembours* kalvo_cree_graphique_rembours(QWidget* parent);
