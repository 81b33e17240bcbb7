// Réglages des lettres gardés d'une séance à l'autre : cases cochées de l'onglet Courriers,
// valeur du timbre, nom proposé pour enregistrer une lettre.
#pragma once

#include <QString>
#include <array>

namespace Courriers {

// Dans l'ordre du fichier : expéditeur sur l'enveloppe, pièces jointes, RIB, code-barre, prix.
using CasesCourrier = std::array<bool, 5>;

// Lit "Cases.txt" ; illisible, il est réécrit par enregistreCases et toutes les cases
// restent décochées pour cette fois. Une case est cochée quand sa ligne vaut exactement "oui".
CasesCourrier lisCases(const QString& dossierKalvo);
// Réécrit "Cases.txt" s'il existe ; sinon (ou s'il ne peut être ouvert) y écrit les valeurs
// par défaut. Les autres échecs sont ignorés.
void enregistreCases(const QString& dossierKalvo, const CasesCourrier& cases);

// Valeur du timbre (première ligne de "Timbre.txt", créé avec "0,48" quand il est illisible).
QString lisTimbre(const QString& dossierKalvo);
// Réécrit "Timbre.txt" ; lève SettingsError quand l'écriture échoue.
void enregistreTimbre(const QString& dossierKalvo, const QString& valeur);

// Nom proposé d'une lettre : les 25 premiers caractères du nom du produit, un blanc, les
// initiales du compte, un blanc et ".rtf" ; nom et initiales perdent " * / \ : < > ? |, les
// caractères de contrôle et leurs "..", si bien que le nom reste dans le dossier des courriers.
QString NomProposeCourrier(const QString& nomProduit, const QString& initiales);

} // namespace Courriers
