// Liste perso : la liste de tableliste avec les colonnes choisies par l'utilisateur, en texte pour
// l'éditeur ou dans le classeur "maliste.xls". Le choix des quinze colonnes est gardé dans
// "params/Select.txt", une ligne "oui" ou "non" par case.
#pragma once

#include "main/shell/ClasseurXls.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QTextDocument;
class Table;

namespace Listes {

// Cases dans l'ordre de l'onglet et des lignes du fichier : nom, type d'offre, preuve, date de
// fiche, rayon, enseigne, prix, note, reste, date limite, gencod par défaut, gencod 1 à 4.
constexpr int kColonnesListePerso = 15;
using ChoixColonnes = std::array<bool, kColonnesListePerso>;

const QString kFichierSelection = QStringLiteral("params/Select.txt");
const QString kClasseurListe = QStringLiteral("maliste.xls");

// Le choix enregistré ; rien quand le fichier ne se lit pas.
std::optional<ChoixColonnes> LisSelection(const QString& cheminKalvo);
// Réécrit le fichier ; lève SettingsError.
void EcritSelection(const QString& cheminKalvo, const ChoixColonnes& choix);

// Document de l'éditeur : titre du jour en gras, une ligne par fiche de la liste (ordre et filtre
// en vigueur), chaque valeur choisie précédée de deux blancs, et une ligne de deux blancs après
// chacune. Times New Roman 10 points, retraits de 10.
void DocumentListe(QTextDocument& document, Table& liste, const ChoixColonnes& choix, const QDate& jour);

// Le classeur de la liste : A1 le titre du jour, B1 et C1 l'adresse du site, puis une ligne par
// fiche dès la quatrième, le nom en A quand il est choisi, les autres colonnes choisies dès B.
Classeurs::Classeur ClasseurListe(Table& liste, const ChoixColonnes& choix, const QDate& jour,
                                  const QString& adresseSite);

} // namespace Listes
