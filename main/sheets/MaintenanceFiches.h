// Entretien des fiches d'offres sur les tables du catalogue : visuels, suppression avec
// archivage, restauration, purge des fiches périmées, fiche manuelle, onglet Archives.
// Les opérations lèvent EngineError quand elles ne se gardent pas elles-mêmes.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace Catalogue {
class CatalogueTables;
}

namespace Fiches {

// --- Visuels ---

// Visuel dont NomProduit est celui de la fiche courante (sans égard à la casse) : visuels2
// vidée en reçoit une copie, puis il est supprimé. Vrai quand un visuel a été ôté.
bool SupprimeVisuel(Catalogue::CatalogueTables& tables);
// Image du visuel dont NumProduit est celui de la fiche courante (sans égard à la casse) ;
// vide quand il n'y en a pas (AfficheVisuel).
QByteArray VisuelFicheCourante(Catalogue::CatalogueTables& tables);
// Supprime le visuel courant (RbButton38Click) ; faux quand la suppression échoue.
bool SupprimeVisuelCourant(Catalogue::CatalogueTables& tables);

// --- Suppression et restauration ---

// La fiche courante de produits va dans produits2 (erreurs ignorées) puis dans archives
// (remplaçant une fiche archivée de même nom), puis quitte produits ; la suivante devient
// courante. Un échec de l'archivage lève et laisse la fiche dans produits.
void SupprimeFicheProduit2(Catalogue::CatalogueTables& tables);
// archives ouverte et mise en édition, prête à recevoir la fiche remplacée d'une saisie.
void OuvreArchivesEnEdition(Catalogue::CatalogueTables& tables);
// Suppression demandée par l'utilisateur (BitBtn80Click, BitBtn44Click après la question) :
// SupprimeVisuel puis SupprimeFicheProduit2, chacun gardé. Vrai quand la fiche a été supprimée ;
// sinon son visuel, s'il avait été ôté, lui est rendu.
bool SupprimeFiche(Catalogue::CatalogueTables& tables);

struct ResultatRestauration
{
    bool fiche = false;  // la fiche de produits2 a été recopiée dans produits
    bool visuel = false; // le visuel de visuels2 a été recopié dans visuels
};
// « Restaurer la fiche » (BitBtn43Click) : la fiche restaurée devient la fiche courante.
ResultatRestauration RestaureFiche(Catalogue::CatalogueTables& tables);
// « Récupérer fiche » (BitBtn42Click) : mêmes copies, puis le tampon est vidé — chaque table
// du tampon seulement quand sa copie a réussi.
ResultatRestauration RecupereFiche(Catalogue::CatalogueTables& tables);

// Une purge interrompue entre la validation de archives et celle de produits (arrêt brutal,
// écriture refusée) laisse les fiches de son lot dans les deux tables. Au démarrage suivant et
// au début de chaque purge, chaque fiche de ce lot, notée avant lui, qui est à l'identique
// dans archives quitte produits.
void AchevePurgeInterrompue(Catalogue::CatalogueTables& tables);

// Purge (BitBtn5Click) : depuis la première fiche de l'ordre courant, chaque fiche dont la
// date limite est passée (avant `aujourdhui`) est supprimée comme par SupprimeFiche.
// `progression` reçoit (fiches examinées, fiches au départ). Rend le nombre de fiches supprimées.
int PurgeFichesPerimees(Catalogue::CatalogueTables& tables, QDate aujourdhui,
                        std::function<void(int fait, int total)> progression = {});

// --- Fiche manuelle (BitBtn45Click) ---

struct ChoixFicheManuelle
{
    QString preuve;        // texte de ComboBox2
    QString typeOffre;     // texte de ComboBox3
    QString pieceBancaire; // document bancaire par défaut : "RIB" ou "RIP"
    int nbComptes = 0;     // NbComptes du compte courant
    QDate aujourdhui;
};
// « Ajouter fiche manuelle » : une nouvelle fiche en insertion dans produits, préremplie.
void CommenceFicheManuelle(Catalogue::CatalogueTables& tables, const ChoixFicheManuelle& choix);
// « Valider fiche manuelle » : nom vide → "XXXX", puis validation. Quand la fiche est refusée
// (nom déjà pris…), rend la raison à montrer : la saisie reste alors en cours, telle que tapée.
std::optional<QString> ValideFicheManuelle(Catalogue::CatalogueTables& tables);
// Abandon d'une fiche manuelle en cours (une autre fiche est choisie).
void AbandonneFicheManuelle(Catalogue::CatalogueTables& tables);

// --- Onglet Archives ---

// « Restaurer la fiche » (RbButton40Click) : copie dans produits (remplaçant une fiche de même
// nom) puis suppression des archives ; après une erreur, rien de plus. Vrai quand tout a réussi.
bool RestaureFicheArchivee(Catalogue::CatalogueTables& tables);
// « Supprime fiche » (RbButton37Click) ; faux quand la suppression a échoué.
bool SupprimeFicheArchivee(Catalogue::CatalogueTables& tables);

} // namespace Fiches
