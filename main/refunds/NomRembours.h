// Nom d'une demande de remboursement (produit et initiales du compte), et la marque des comptes
// qui ont déjà fait une demande pour la fiche courante.
#pragma once

#include <QString>

class Table;

namespace Remboursements {

// Les 25 premiers caractères du produit, sans / : * ? " < >, un blanc et les initiales.
QString ComposeNomRembours(const QString& nomProduit, const QString& initiales);
QString EnleveParentheses(QString texte);
// Le nom du compte, entre parenthèses quand rembours3 connaît déjà la demande de ce compte
// (`initiales`) pour ce produit.
QString TesteHistoriqueRembours(Table& rembours3, const QString& nomProduit, const QString& nomCompte,
                                const QString& initiales);

} // namespace Remboursements
