// Enregistrement d'une demande de remboursement pour la fiche et le compte courants : la ligne de
// rembours3 et sa trace dans memoire, et le reste de la fiche décompté. La fenêtre pose la question
// du remplacement et enchaîne les étapes.
#pragma once

#include <QDate>
#include <QString>

namespace Catalogue {
class CatalogueTables;
}

namespace Remboursements {

struct Demande
{
    QString nomProduit;
    QString numProduit;
    QString tyOffre;
    QString nom;
    QString initiales;
    QDate dateEnvoi;
    QString montantPrevu; // tel qu'affiché, virgule décimale
    QString fichierLettre;
};

// La demande de la fiche courante de produits et du compte géré courant ; un champ illisible
// est vide (le numéro de la fiche : "0").
Demande demandeCourante(Catalogue::CatalogueTables& tables, const QString& montantPrevu,
                        const QString& fichierLettre, const QDate& jour);
// Vrai quand rembours3 a déjà une demande de ce nom (sans égard à la casse) ; elle devient courante.
bool demandeConnue(Catalogue::CatalogueTables& tables, const QString& nomRembours);
// La demande courante de rembours3 et la trace du même numéro de fiche sont remplacées ; la
// fiche ne change pas.
void remplaceDemande(Catalogue::CatalogueTables& tables, const Demande& demande);
// Nouvelle demande : la fiche sans type devient une "SOR", son reste baisse d'un (sans passer
// sous zéro), la demande et sa trace sont écrites.
void ajouteDemande(Catalogue::CatalogueTables& tables, Demande demande);

} // namespace Remboursements
