// Générateur de motifs d'insatisfaction : ses quatre listes de morceaux de phrases
// (dossier sor) sont ouvertes dès la création de la fenêtre.
#pragma once

#include "main/shell/Table.h"

#include <QDialog>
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

    Table TableSOR1;
    Table TableSOR2;
    Table Tablesor3;
    Table TableSOR4;

private:
    std::unique_ptr<Ui::TFormGMI> ui;
};
