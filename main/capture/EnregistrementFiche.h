// Enregistrement d'une fiche capturée dans produits : la question des remboursements déjà faits
// (memoire), la recherche d'une fiche de même nom, et l'écriture de la fiche lue avec son numéro
// et l'image de son code-barre. La fenêtre pose les questions et enchaîne les étapes.
#pragma once

#include "main/capture/AnalyseFiche.h"
#include "main/connect/RequetesMaison.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace Catalogue {
class CatalogueTables;
}
class Table;

namespace Capture {

// Trace d'un remboursement déjà demandé pour ce produit.
struct RemboursementConnu
{
    QDate dateEnvoi;
    QString nom; // le compte
};

// Remboursement de memoire dont le NomProduit est `nomProduit`, sans égard à la casse, puis,
// s'il n'y en a pas, le même nom sans ses blancs de fin. memoire doit exister.
std::optional<RemboursementConnu> ChercheRemboursement(Catalogue::CatalogueTables& tables,
                                                       const QString& nomProduit);
// Remboursement de memoire dont le NumProduit est `numProduit`, sans égard à la casse.
std::optional<RemboursementConnu> ChercheRemboursementNumero(Catalogue::CatalogueTables& tables,
                                                             const QString& numProduit);
QString QuestionRemboursement(const RemboursementConnu& remboursement);

// Numéro « PV » d'une fiche du site B, tiré de nouveau (`tirage` rend de 99 à 998) tant qu'une
// fiche, une fiche archivée ou un remboursement de memoire le porte déjà, tel qu'il y est rangé
// (coupé à la taille du champ) : il nomme le visuel et retrouve les remboursements.
QString NumeroSiteBLibre(Catalogue::CatalogueTables& tables, const std::function<int()>& tirage);

// Nombre de demandes de la fiche : NbComptes du compte courant ; rien quand il ne se lit pas.
std::optional<int> NbComptesCourant(Catalogue::CatalogueTables& tables);

// La fiche lue devient un nouvel enregistrement de produits, qui reste la fiche courante ;
// NumProduit reçoit le numéro lu, ou à défaut le NumOrdre donné par le moteur (sauf pour un bon
// plan lu en partie), et
// ImageGencod le dessin du code-barre par défaut (vide sans code-barre). Tout ou rien : sur
// un échec, levé, produits reste tel qu'il était. Rend le NumProduit écrit.
QString EcritFicheLue(Catalogue::CatalogueTables& tables, FicheLue fiche);

// Date du jour ajoutée en tête d'un texte collé qui n'a pas sa ligne de création.
QString LigneCreation(const QDate& jour);

// Département du membre : première ligne de params/Dept.txt, vide quand le fichier ne se lit pas.
QString DepartementMembre(const QString& cheminKalvo);

// Ce que la fiche courante envoie au serveur maison, daté de `jour` ; un TyOffre qui tient un
// texte vide devient "DIV" dans la fiche, qui est validée. Le moteur rangeant un texte vide comme
// un champ jamais écrit, que l'on laisse tel quel, cela n'arrive qu'à un moteur qui les distingue.
Connexion::EnvoiProduit ProduitAEnvoyer(Table& produits, const QDate& jour, const QString& dept);

// Envoi de la fiche courante au serveur maison ; la réponse ne sert pas.
void EnvoieNomproduit(Table& produits, Connexion::RequetesMaison& requetes, const QDate& jour,
                      const QString& dept);

} // namespace Capture
