// Critères de la liste des remboursements, traduits dans la langue des filtres du moteur : la
// grille et les deux sommes reçoivent le même texte, dont chaque valeur devient un paramètre lié.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace Remboursements {

struct CriteresRembours
{
    std::optional<QDate> dateEnvoi;
    std::optional<QString> compte;
    std::optional<QString> typeOffre;
    std::optional<QDate> dateRembours;
    // Bornes strictes des montants.
    std::optional<double> prevuMini;
    std::optional<double> prevuMaxi;
    std::optional<double> reelMini;
    std::optional<double> reelMaxi;
    // Relances : demandes envoyées avant cette date et pas encore reçues.
    std::optional<QDate> envoyeAvant;
};

// Texte du filtre, critères dans l'ordre de l'onglet, joints par " and " ; vide sans critère.
QString FiltreRemboursements(const CriteresRembours& criteres);

// Une borne de montant : nombre à virgule (ou à point) ; rien quand le texte n'en est pas un.
std::optional<double> LisMontant(const QString& texte);

// Date avant laquelle une demande encore sans réponse est à relancer.
QDate LimiteRelance(const QDate& aujourdhui, int semaines);

// Nombre de semaines des relances, gardé dans "params/Relances.txt" (8 quand il est illisible).
int lisSemainesRelance(const QString& dossierKalvo);
// Réécrit "params/Relances.txt" ; lève SettingsError quand l'écriture échoue.
void enregistreSemainesRelance(const QString& dossierKalvo, int semaines);

} // namespace Remboursements
