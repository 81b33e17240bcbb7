// Classeurs .xls (BIFF8) : lus avec FreeXL, écrits par notre propre écriture, dans un fichier
// composé (OLE2) d'un seul flux « Workbook ». Seules les valeurs passent d'une lecture à une
// réécriture : texte, nombre, date, date et heure, heure. Mise en forme, formules, largeurs
// choisies par l'utilisateur et cellules fusionnées ne sont pas gardées.
#pragma once

#include "common/ErreurMessage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace Classeurs {

// Le classeur ne se lit pas ou ne s'écrit pas ; le message dit pourquoi.
class ErreurClasseur : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

// Une cellule : QVariant vide, QString, double (ou entier), QDate, QDateTime ou QTime.
using Ligne = QVariantList;

struct Feuille
{
    QString nom;
    QList<Ligne> lignes;
    // Largeurs des premières colonnes, en caractères ; une colonne sans largeur garde celle du
    // tableur.
    QList<int> largeurs = {};
};

struct Classeur
{
    // La première feuille est celle qui s'ouvre, celle que les exports remplissent.
    QList<Feuille> feuilles;
};

// Limites du format : 65 536 lignes, 256 colonnes, 32 767 caractères par cellule.
constexpr int kLignesMax = 65536;
constexpr int kColonnesMax = 256;

// Octets du fichier .xls ; lève ErreurClasseur au-delà des limites du format.
QByteArray EcritXls(const Classeur& classeur);
// Écrit le classeur dans un fichier voisin puis le renomme sur `chemin` : l'ancien reste entier
// tant que le nouveau n'est pas complet. Lève ErreurClasseur.
void EnregistreXls(const Classeur& classeur, const QString& chemin);
// Lit toutes les feuilles ; lève ErreurClasseur quand le fichier manque ou n'est pas un
// classeur lisible.
Classeur LitXls(const QString& chemin);

} // namespace Classeurs
