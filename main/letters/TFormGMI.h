// Générateur de motifs d'insatisfaction : ses quatre listes de morceaux de phrases
// (dossier sor) sont ouvertes dès la création de la fenêtre.
#pragma once

#include "main/shell/Table.h"

#include <QDialog>
#include <QRandomGenerator>
#include <functional>
#include <memory>

namespace Ui {
class TFormGMI;
}

class TFormGMI : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormGMI)

public:
    // Lève EngineError, avec le nom du fichier, si l'une des listes manque.
    explicit TFormGMI(QWidget* parent = nullptr);
    ~TFormGMI() override;
    // Ouvre et referme les quatre listes, sans créer la fenêtre : même erreur que sa création.
    static void verifieListes();
    // Fichiers des quatre listes, que le démarrage ouvre d'avance.
    static QStringList fichiersDesListes();

    // Remplit la fenêtre depuis la fiche courante : nom, civilité cachée ("F" pour "MME"/"MLLE"), type.
    void RecupereParametresSOR(const QString& nomProduit, const QString& rayon,
                               const QString& civiliteLettre);
    // Remplit les quatre cases de longueur depuis les conditions (Offre2) de la fiche.
    void LongueurConditions(const QString& conditions);
    // Où « introduction » écrit le texte libre de la lettre (remplace le texte précédent).
    void setSortie(std::function<void(const QString&)> ecritTexteLibre);
    // Les quatre phrases, écrites d'un coup par la sortie.
    void introduction();
    void BoutonGenererClick();   // introduction(), puis la fenêtre se ferme
    bool afficheFenetreParams(); // vrai quand « Générer » a été cliqué

    void FormShow();
    void Image11Click();
    void Panel19Click();
    void Label49Click();
    void Memo2Click();

    Table TableSOR1;
    Table TableSOR2;
    Table Tablesor3;
    Table TableSOR4;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void cacheAide();

    std::unique_ptr<Ui::TFormGMI> ui;
    std::function<void(const QString&)> m_sortie;
    // Semé une fois pour tout le lancement : des tirages rapprochés ne se répètent pas.
    QRandomGenerator m_hasard;
};
