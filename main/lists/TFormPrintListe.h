// Impression des mini fiches de la liste : aperçu d'où l'on imprime, et dessin de l'état sur
// une imprimante (ou un fichier PDF) avec sa boîte de progression.
#pragma once

#include <QDialog>
#include <memory>

class QPrinter;
class Table;
namespace Ui {
class TFormPrintListe;
}

class TFormPrintListe : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormPrintListe)

public:
    explicit TFormPrintListe(QWidget* parent = nullptr);
    ~TFormPrintListe() override;

    // Aperçu modal de l'état sur la liste, dans son ordre et son filtre.
    void apercu(Table& liste, const QString& adresseSite);
    // Dessine l'état sur l'imprimante (ou son fichier PDF), avec la fenêtre de progression ; faux
    // si l'impression a échoué ou a été annulée.
    bool imprimeVers(Table& liste, const QString& adresseSite, QPrinter& imprimante);

private:
    std::unique_ptr<Ui::TFormPrintListe> ui;
};
