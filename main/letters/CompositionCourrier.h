// Blocs de la lettre de l'onglet Courriers, tirés d'une fiche et d'un compte, et la lettre
// assemblée ligne à ligne : du texte seul, que la fenêtre place dans ses cadres et son éditeur.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace Courriers {

// Champs d'un compte (géré ou occasionnel) que la lettre reprend ; un champ illisible est vide.
struct CompteLettre
{
    QString Mr, Nom, Adresse1, Adresse2, Ville;
    QString banque, banque2, etablissement, guichet, numerocompte, cle;
};

// Adresse du compte : civilité et nom, Adresse1, Adresse2, Ville (quatre lignes, même vides).
QStringList blocAdresse(const CompteLettre& compte);
// Le même précédé de "Exp: ", pour l'enveloppe.
QStringList blocExpediteur(const CompteLettre& compte);
// Identité bancaire en cinq lignes ; les colonnes diffèrent entre comptes gérés et occasionnels.
QStringList blocRib(const CompteLettre& compte, bool occasionnel);
// Adresse de l'offre : une ligne d'un blanc, puis les champs jusqu'au premier vide.
QStringList blocAdresseOffre(const QStringList& adresses1a5);
// "Pièces jointes:" (quand la première n'est pas vide), puis les cinq pièces, vides comprises.
QStringList blocPieces(const QStringList& pieces1a5);
QString ligneCodeBarre(const QString& gencodDefaut);
QString ligneMontant(const QString& montant);
// "Paris le 14/12/2026" depuis "75011 PARIS".
QString VilleDate(const QString& ville, const QDate& jour);

// Arrondi à deux décimales d'un montant écrit avec une virgule.
QString EnleveDecimale(const QString& montant);
// Nouveau montant après ajout (ou retrait) du timbre, arrondi comme la lettre l'affiche.
QString montantTimbre(double prixEuro, const QString& timbre, bool ajoute);
int CompteMots(const QString& texte);

// Ce que la lettre assemble, dans l'ordre où elle l'écrit.
struct ContenuLettre
{
    QString villeDate, phrase1, nomProduit, phrase2;
    QStringList adresse;
    QString rib, codeBarre, montant, pieces, texteLibre;
    bool avecRib = false, avecCodeBarre = false, avecMontant = false, avecPieces = false;
};
QStringList lignesLettre(const ContenuLettre& contenu);

} // namespace Courriers
