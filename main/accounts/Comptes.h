// Comptes bancaires des demandeurs de remboursement : clé RIB, initiales, numéro au format
// postal, renumérotation des comptes gérés et écriture d'un nouveau compte.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class Table;

namespace Comptes {

// Nom du compte de démonstration retiré avant chaque nouvelle saisie.
QString NomCompteExemple();

// Chiffre d'une lettre du numéro de compte (A et J donnent 1 ... I, R et Z donnent 9) ;
// tout autre caractère est rendu tel quel.
QChar ChangeLettre(QChar lettre);
// Numéro de compte dont chaque lettre est remplacée par son chiffre.
QString EpureChaine2(const QString& numeroCompte);
// Clé RIB sur deux chiffres ; vide quand le numéro n'a pas 11 caractères ou qu'une
// conversion échoue (tout caractère autre qu'un chiffre, une fois les lettres remplacées).
QString CleRib(const QString& etablissement, const QString& guichet, const QString& numeroCompte);

// Premières lettres du nom et du prénom, en majuscules ; vide si l'un des deux est vide.
QString Initiales(const QString& nom, const QString& prenom);

// Caractères 2, 3 à 5, 6 et 7, 8 du numéro, séparés par deux blancs. Un numéro de moins de
// 8 caractères n'a pas de forme postale : rendu vide.
QString NumSpe(const QString& numeroCompte);

// Nombre de boîtes non vides ; « Valider » s'active quand toutes le sont.
int NombreBoitesRemplies(const QStringList& textes);
bool SaisieComplete(const QStringList& textes);

// Renumérote les comptes gérés dans l'ordre de leur Numero : 1 à n, et NbComptes = n.
// Tout ou rien ; un enregistrement en cours d'édition est d'abord validé.
void renumeroteComptes(Table& comptes);

// Textes des boîtes d'une fenêtre de saisie.
struct CompteSaisi
{
    QString numero;
    QString nom;
    QString prenom;
    QString civilite; // "M.", "MME" ou "MLLE"
    QString initiales;
    QString adresse1;
    QString adresse2;
    QString codePostal;
    QString ville;
    QString banque;
    QString banque2;
    QString etablissement;
    QString guichet;
    QString numeroCompte;
    QString cle;
    // Saisie internationale seulement.
    bool international = false;
    QStringList iban; // sept groupes
    QString bic;
    QString adrBank1;
    QString adrBank2;
    QString agence;
};

enum class Ajout { Append, Insert };

// Écrit un nouveau compte dans `table` (champs dans l'ordre du programme), puis renumérote
// `table` si `renumeroter`. En cas d'échec, l'enregistrement écrit est retiré et la
// fonction rend faux (le message du moteur dans `erreur`, s'il est donné).
bool EcritCompte(Table& table, const CompteSaisi& compte, Ajout ajout, bool renumeroter,
                 QString* erreur = nullptr);

} // namespace Comptes
