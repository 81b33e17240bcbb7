// Assemblage du programme. Les vingt fenêtres secondaires, créées au démarrage avant que la fenêtre
// principale ne soit montrée, et vivantes jusqu'à la fin du programme.
#pragma once

#include <QList>

class QWidget;
class TForm2;
class TFormPrintListe;
class TForm5;
class TFormPrintEnveloppe;
class TFormRembours;
class TFormFicheHaut;
class TFormfichebas;
class TFicheProduit;
class TFormGMI;
class TForm20;
class TFormImprimeVisuels;
class TFormFicheHaut2;
class TFormFicheBas2;
class TForm3;
class TForm14;
class TForm15;
class TForm16;
class TForm17;
class TForm18;
class TForm19;

// Les fenêtres appartiennent au parent donné (au sens de Qt) ; la structure n'en garde
// que l'accès. Si une création échoue (listes du GMI absentes), l'erreur remonte et les
// fenêtres déjà créées restent au parent.
struct FenetresSecondaires
{
    explicit FenetresSecondaires(QWidget* parent);
    Q_DISABLE_COPY_MOVE(FenetresSecondaires)

    // Dans l'ordre de création.
    QList<QWidget*> toutes() const;

    TForm2* Form2 = nullptr;
    TFormPrintListe* FormPrintListe = nullptr;
    TForm5* Form5 = nullptr;
    TFormPrintEnveloppe* FormPrintEnveloppe = nullptr;
    TFormRembours* FormRembours = nullptr;
    TFormFicheHaut* FormFicheHaut = nullptr;
    TFormfichebas* Formfichebas = nullptr;
    TFicheProduit* FicheProduit = nullptr;
    TFormGMI* FormGMI = nullptr;
    TForm20* Form20 = nullptr;
    TFormImprimeVisuels* FormImprimeVisuels = nullptr;
    TFormFicheHaut2* FormFicheHaut2 = nullptr;
    TFormFicheBas2* FormFicheBas2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm14* Form14 = nullptr;
    TForm15* Form15 = nullptr;
    TForm16* Form16 = nullptr;
    TForm17* Form17 = nullptr;
    TForm18* Form18 = nullptr;
    TForm19* Form19 = nullptr;
};
