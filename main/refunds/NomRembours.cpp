/*
 * Builds refund request names from a product and an account's initials, and marks the accounts
 * that already have a request. demandesDuProduit reads the names matching the product from
 * rembours3 once. TesteHistoriqueRembours then checks each account against that list without
 * reading the table again.
 */
#include "main/refunds/NomRembours.h"

#include "main/shell/FilterExpression.h"
#include "main/shell/SqliteSupport.h"
#include "main/shell/Table.h"

#include <algorithm>

namespace Remboursements {

QString ComposeNomRembours(const QString& nomProduit, const QString& initiales)
{
    // Truncation happens before the forbidden characters are removed, so the product part can end
    // up shorter than 25 characters.
    QString nom = nomProduit.left(25);
    nom.removeIf([](QChar c) { return QStringView(u"/:*?\"<>").contains(c); });
    return nom + QLatin1Char(' ') + initiales;
}

QString EnleveParentheses(QString texte)
{
    texte.remove(QLatin1Char('('));
    texte.remove(QLatin1Char(')'));
    return texte;
}

QStringList demandesDuProduit(const Table& rembours3, const QString& nomProduit)
{
    QStringList noms;
    // With empty initials the prefix ends with the blank after the product. The trailing "*" then
    // matches that product's requests from any account.
    const QString debut = ComposeNomRembours(nomProduit, QString());
    for (const QVariant& nom : rembours3.values(
             QStringLiteral("NomRembours"),
             QStringLiteral("NomRembours = ") + FilterExpression::quote(debut + QLatin1Char('*')), true))
        noms << nom.toString();
    return noms;
}

QString TesteHistoriqueRembours(const QStringList& demandes, const QString& nomProduit,
                                const QString& nomCompte, const QString& initiales)
{
    // Même règle de casse que la recherche de la table.
    const QByteArray nom = ComposeNomRembours(nomProduit, initiales).toUtf8();
    // Both names are compared as UTF-8 bytes, so a stored name that differs only in case still
    // counts as an existing request.
    const bool connue = std::any_of(demandes.cbegin(), demandes.cend(), [&](const QString& demande) {
        const QByteArray autre = demande.toUtf8();
        return sqlitesupport::compareCaseInsensitive(nom.constData(), int(nom.size()), autre.constData(),
                                                     int(autre.size())) == 0;
    });
    // EnleveParentheses takes this mark back off by removing every parenthesis in the text.
    return connue ? QLatin1Char('(') + nomCompte + QLatin1Char(')') : nomCompte;
}

} // namespace Remboursements
