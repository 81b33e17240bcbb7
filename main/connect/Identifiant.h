// Identifiant de produit : un nombre tiré de l'adresse postale de l'offre, le même chez tous les
// membres pour une même opération, quel que soit le nom donné au produit. Calculé pour la fiche
// courante, pour toutes les fiches (après l'ajout du champ Identif), et pour l'adresse trouvée
// dans le texte d'une page capturée.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Table;

namespace Connexion {

// Normalisation de l'adresse, dans l'ordre : voyelles accentuées minuscules ramenées à leur
// lettre, signes ôtés, blancs ôtés, puis lettres a à z en capitales.
QString RemplaceVoyelles(const QString& texte);
QString enlevesignes(const QString& texte);
QString SupprimeEspaces(const QString& texte);
QString NormaliseAdresse(const QString& texte);

// Comptes sur le texte normalisé.
int CalculeCodeNombre(const QString& texte); // somme des chiffres
int CalculeCodeVoy1(const QString& texte);   // A I O U Y
int CalculeCodeVoy2(const QString& texte);   // E
int CalculeCodeCons1(const QString& texte);  // B C D G J K Q T V
int CalculeCodeCons2(const QString& texte);  // F H L M N R S
int CalculeCodeCons3(const QString& texte);  // P W X Z

// Un compte écrit sur au moins deux chiffres : 0 à 9 deviennent 90 à 99.
QString CodeIdentif(int compte);

// Identifiant d'un texte d'adresse : normalisation puis les six comptes mis bout à bout.
QString IdentifTexte(const QString& adresse);

// Identifiant des lignes d'adresse 1 à 5 d'une fiche : vide quand la première est vide ; les
// lignes 4 et 5 qui contiennent « Gestionnaire » ne comptent pas.
QString IdentifAdresse(const QStringList& adresse);

// Identifiant de l'adresse proposée (sans recadrage des blancs).
QString ConstruitIdentif2(const QString& adresseProposee);

// Adresse de l'offre dans le texte d'une page capturée : les cinq lignes qui suivent la première
// ligne contenant « votre demande » (cherchée à partir de la deuxième), sans ce qui suit un
// gestionnaire ou un code-barre ; vide quand aucune ligne ne la contient.
QString ChercheAdresse(const QStringList& lignes);

// Met la fiche courante en édition et y écrit son identifiant, sans la valider.
void ConstruitIdentif(Table& produits);

// Recalcule l'identifiant de chaque fiche, en une transaction : tout ou rien. Le curseur finit sur
// la dernière fiche. Rend le nombre de fiches parcourues.
using ProgressionIdentif = std::function<void(int fait, int total)>;
int MajProduitsIdentif(Table& produits, const ProgressionIdentif& progression = {});

} // namespace Connexion
