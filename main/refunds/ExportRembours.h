// Copie et archivage des demandes de remboursement vues dans la grille (filtre et ordre en
// vigueur) vers les classeurs "archives.xls" et "copie archives.xls" ou vers les documents
// "CopieRembours.rtf" et "ArchivesRembours.rtf". Une archive écrit d'abord son fichier, puis
// supprime les demandes en une seule transaction : une demande n'est jamais perdue en route.
#pragma once

#include "main/shell/ClasseurXls.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QTextDocument;
class Table;

namespace Remboursements {

const QString kClasseurArchives = QStringLiteral("archives.xls");
const QString kClasseurCopie = QStringLiteral("copie archives.xls");
const QString kModeleArchives = QStringLiteral("courriers/archives.xls");
const QString kModeleCopie = QStringLiteral("courriers/copiearchives.xls");
const QString kDocumentCopie = QStringLiteral("CopieRembours.rtf");
const QString kDocumentArchives = QStringLiteral("ArchivesRembours.rtf");

// Message montré quand un classeur ne se lit pas ou ne s'écrit pas.
const QString kPasDeTableur =
    QStringLiteral("Excel n'est pas présent sur votre ordinateur, vous pouvez utiliser le mode texte");

// Première ligne des données dans la feuille (la quatrième : les trois premières sont au modèle).
constexpr int kPremiereLigneDonnees = 3;
constexpr int kColonnesRembours = 7;

// Quelles demandes de la vue partent.
enum class Choix {
    Toutes,   // toutes celles de la vue
    Recues,   // celles dont le montant réel est renseigné
    Courante, // la demande courante seule
};

// Avancement d'un export : `fait` étapes sur `total`.
using Progression = std::function<void(int fait, int total)>;

// Les trois premières lignes des classeurs neufs : un titre et les en-têtes des colonnes A à G.
Classeurs::Classeur ModeleClasseur();

// Insère `lignes` (A à G, déjà dans l'ordre final) à partir de la quatrième ligne de la feuille ;
// seules les colonnes A à G descendent, comme lors d'une insertion de cellules.
void InsereEnTete(Classeurs::Feuille& feuille, const QList<Classeurs::Ligne>& lignes);

// Copie (ou archive, quand `supprime`) les demandes choisies dans le classeur `chemin`, chacune
// insérée à la ligne 4 : la dernière de la vue finit en tête. Le classeur est lu puis réécrit en
// entier, une seule fois ; les demandes archivées quittent ensuite rembours3 en une transaction.
// Lève Classeurs::ErreurClasseur, sans rien changer, quand le classeur ne se lit ou ne s'écrit
// pas. Rend le nombre de demandes écrites.
int ExporteVersClasseur(Table& rembours, const QString& chemin, Choix choix, bool supprime,
                        const Progression& progression = {});

// Ouverture visible d'un classeur du dossier d'application : quand il manque, il est d'abord
// copié du modèle "courriers/archives.xls" ; il doit se lire avant d'être confié au tableur du
// bureau. Lève Classeurs::ErreurClasseur sans rien écraser : un classeur abîmé reste tel quel.
void OuvreClasseurVisible(const QString& cheminKalvo, const QString& nom);

// Largeur du nom de produit et bourrage d'une ligne de document.
struct FormatLigne
{
    int largeur;
    int bourrage;
};
constexpr FormatLigne kLigneCopie{32, 11};
constexpr FormatLigne kLigneArchive{33, 16};

// Document neuf des vues « Cop. » et « Arch. » : titre du jour, puis l'en-tête des colonnes.
void DocumentVierge(QTextDocument& document, const QDate& jour);

struct ExportTexte
{
    QString chemin; // document lu puis réécrit
    Choix choix;
    FormatLigne format;
    bool supprime;
    QDate jour;
    QString totalPrevu;
    QString totalReel;
};

// Remplit `document` : le document existant suivi de deux lignes vides (ou un document neuf et
// son en-tête), le titre du jour, une ligne par demande choisie, les totaux. Le document est
// écrit dans son fichier avant que les demandes archivées ne quittent rembours3 : fermer
// l'éditeur sans enregistrer ne les perd pas. Lève ErreurMessage, sans rien supprimer, quand
// le document ne s'écrit pas. Rend le nombre de demandes écrites.
int ExporteVersTexte(Table& rembours, QTextDocument& document, const ExportTexte& exportTexte);

} // namespace Remboursements
