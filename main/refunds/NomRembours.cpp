#include "main/refunds/NomRembours.h"

#include "main/shell/Table.h"

namespace Remboursements {

QString ComposeNomRembours(const QString& nomProduit, const QString& initiales)
{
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

QString TesteHistoriqueRembours(Table& rembours3, const QString& nomProduit, const QString& nomCompte,
                                const QString& initiales)
{
    if (rembours3.locate(QStringLiteral("NomRembours"), ComposeNomRembours(nomProduit, initiales),
                         {.caseInsensitive = true}))
        return QLatin1Char('(') + nomCompte + QLatin1Char(')');
    return nomCompte;
}

} // namespace Remboursements
