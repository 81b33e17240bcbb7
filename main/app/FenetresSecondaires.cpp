/*
 * Creates the twenty secondary windows in a fixed order, each owned by the given parent in the Qt
 * sense, and returns them as a list in that same order. Nothing here deletes them; their lifetime
 * follows the parent. If a constructor throws partway, the fields after it stay null and the
 * windows already built remain children of the parent.
 */
#include "main/app/FenetresSecondaires.h"

#include "main/accounts/TForm14.h"
#include "main/accounts/TForm15.h"
#include "main/accounts/TForm3.h"
#include "main/alerts/TForm2.h"
#include "main/capture/TForm19.h"
#include "main/help/TForm20.h"
#include "main/letters/TForm17.h"
#include "main/letters/TForm5.h"
#include "main/letters/TFormGMI.h"
#include "main/letters/TFormPrintEnveloppe.h"
#include "main/lists/TFormFicheBas2.h"
#include "main/lists/TFormFicheHaut.h"
#include "main/lists/TFormFicheHaut2.h"
#include "main/lists/TFormImprimeVisuels.h"
#include "main/lists/TFormPrintListe.h"
#include "main/lists/TFormfichebas.h"
#include "main/refunds/TFormRembours.h"
#include "main/sheets/TFicheProduit.h"
#include "main/shell/TForm16.h"
#include "main/shell/TForm18.h"

FenetresSecondaires::FenetresSecondaires(QWidget* parent)
{
    // Construction order is also the order toutes() returns, so a new window has to be added in
    // both places and to the struct's fields.
    Form2 = new TForm2(parent);
    FormPrintListe = new TFormPrintListe(parent);
    Form5 = new TForm5(parent);
    FormPrintEnveloppe = new TFormPrintEnveloppe(parent);
    FormRembours = new TFormRembours(parent);
    FormFicheHaut = new TFormFicheHaut(parent);
    Formfichebas = new TFormfichebas(parent);
    FicheProduit = new TFicheProduit(parent);
    FormGMI = new TFormGMI(parent);
    Form20 = new TForm20(parent);
    FormImprimeVisuels = new TFormImprimeVisuels(parent);
    FormFicheHaut2 = new TFormFicheHaut2(parent);
    FormFicheBas2 = new TFormFicheBas2(parent);
    Form3 = new TForm3(parent);
    Form14 = new TForm14(parent);
    Form15 = new TForm15(parent);
    Form16 = new TForm16(parent);
    Form17 = new TForm17(parent);
    Form18 = new TForm18(parent);
    Form19 = new TForm19(parent);
}

QList<QWidget*> FenetresSecondaires::toutes() const
{
    // Each typed pointer converts implicitly to QWidget*; the list holds the twenty fields in
    // creation order.
    return {Form2,
            FormPrintListe,
            Form5,
            FormPrintEnveloppe,
            FormRembours,
            FormFicheHaut,
            Formfichebas,
            FicheProduit,
            FormGMI,
            Form20,
            FormImprimeVisuels,
            FormFicheHaut2,
            FormFicheBas2,
            Form3,
            Form14,
            Form15,
            Form16,
            Form17,
            Form18,
            Form19};
}
