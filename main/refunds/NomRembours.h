// Nom d'une demande de remboursement (produit et initiales du compte), et la marque des comptes
// qui ont déjà fait une demande pour la fiche courante.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace Remboursements {

// Les 25 premiers caractères du produit, sans / : * ? " < >, un blanc et les initiales.
QString ComposeNomRembours(const QString& nomProduit, const QString& initiales);
QString EnleveParentheses(QString texte);
// Noms des demandes que rembours3 connaît pour ce produit (ceux qui commencent, sans égard à
// la casse, comme son nom de demande) : une seule lecture pour toute la liste des comptes.
QStringList demandesDuProduit(const Table& rembours3, const QString& nomProduit);
// Le nom du compte, entre parenthèses quand une demande de ce compte (`initiales`) pour ce
// produit est parmi `demandes`.
QString TesteHistoriqueRembours(const QStringList& demandes, const QString& nomProduit,
                                const QString& nomCompte, const QString& initiales);

} // namespace Remboursements
