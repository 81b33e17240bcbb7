// Gestes communs aux listes de fiches des onglets : choisir un ordre, montrer le bandeau
// de preuve d'achat.
#pragma once

#include <QString>

class DataSource;
class QLabel;
class Table;

// La liste revient à sa table (quittant une recherche), dans l'ordre de cet index, avec
// cette légende au-dessus, sur sa première fiche. Une erreur du moteur est montrée.
void trieListe(DataSource& source, Table& table, const QString& index, QLabel* panneau,
               const QString& legende);

// Bandeau tiré du texte de preuve ; sans règle applicable, il garde texte et couleur.
void afficheBandeauPreuve(QLabel* bandeau, const QString& preuve);
