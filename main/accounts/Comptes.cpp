/*
 * Builds and checks the bank details of accounts. Letters of an account number map to digits, a
 * two-digit RIB key is computed from the bank, branch and account codes, and the account number is
 * reshaped into its postal form. EcritCompte fills one record of a Table from a CompteSaisi and
 * posts it, then may call renumeroteComptes, which renumbers every record inside one transaction.
 * On an engine error, the record just written is removed again.
 */
#include "main/accounts/Comptes.h"

#include "main/shell/Table.h"

#include <QVariant>

namespace Comptes {

QString NomCompteExemple()
{
    return QStringLiteral("EXEMPLE Compte");
}

QChar ChangeLettre(QChar lettre)
{
    // Table de la norme RIB : A-I, J-R et S-Z (S vaut 2) sur les chiffres 1 à 9.
    static const QString lettres[] = {
        QStringLiteral("AJ"),  QStringLiteral("BKS"), QStringLiteral("CLT"),
        QStringLiteral("DMU"), QStringLiteral("ENV"), QStringLiteral("FOW"),
        QStringLiteral("GPX"), QStringLiteral("HQY"), QStringLiteral("IRZ"),
    };
    // The first group holding the letter gives its digit, e.g. 'Z' lies in the ninth group and
    // yields '9'; lowercase letters match no group and come back unchanged, so CleRib then rejects
    // them.
    for (int chiffre = 1; chiffre <= 9; ++chiffre)
        if (lettres[chiffre - 1].contains(lettre))
            return QChar(u'0' + chiffre);
    return lettre;
}

QString EpureChaine2(const QString& numeroCompte)
{
    QString resultat = numeroCompte;
    for (QChar& c : resultat)
        c = ChangeLettre(c);
    return resultat;
}

namespace {

// Chiffres seuls : toLongLong accepterait aussi blancs autour et signe, ce qui donnerait une
// clé à un numéro mal saisi.
bool entier(const QString& texte, qint64& valeur)
{
    if (texte.isEmpty())
        return false;
    for (const QChar c : texte)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    // The digit test still lets an overlong run through; toLongLong then reports the failure in ok
    // instead of giving a wrapped value.
    valeur = texte.toLongLong(&ok);
    return ok;
}

} // namespace

QString CleRib(const QString& etablissement, const QString& guichet, const QString& numeroCompte)
{
    if (numeroCompte.size() != 11)
        return {};
    const QString chiffres = EpureChaine2(numeroCompte);
    qint64 banque = 0, agence = 0, debut = 0, fin = 0;
    if (!entier(etablissement, banque) || !entier(guichet, agence) || !entier(chiffres.left(5), debut) ||
        !entier(chiffres.mid(5), fin))
        return {};
    // The key is computed on banque, guichet and the two account halves written end to end,
    // reduced modulo 97 at each step so products stay far below the qint64 range; the shifts
    // weight guichet as five digits and the halves as five and six.
    qint64 r = banque % 97;
    r = (r * 100000 + agence) % 97;
    r = (r * 100000 + debut) % 97;
    r = (r * 1000000 + fin) % 97;
    // Multiplying by 3 amounts to appending two zeros, since 100 mod 97 is 3; e.g. r = 0 gives key
    // 97, and 3r mod 97 = 90 gives 7, written "07".
    const qint64 cle = 97 - (3 * r) % 97;
    return cle <= 9 ? QStringLiteral("0") + QString::number(cle) : QString::number(cle);
}

QString Initiales(const QString& nom, const QString& prenom)
{
    if (nom.isEmpty() || prenom.isEmpty())
        return {};
    // Only the first character of each is kept, e.g. dupont and jean give DJ.
    return (nom.left(1) + prenom.left(1)).toUpper();
}

QString NumSpe(const QString& numeroCompte)
{
    if (numeroCompte.size() < 8)
        return {};
    const QString blancs = QStringLiteral("  ");
    // Example: 12345678901 gives "2  345  67  8"; the first character and everything past the
    // eighth are dropped.
    return numeroCompte.mid(1, 1) + blancs + numeroCompte.mid(2, 3) + blancs + numeroCompte.mid(5, 2) +
           blancs + numeroCompte.mid(7, 1);
}

int NombreBoitesRemplies(const QStringList& textes)
{
    int n = 0;
    for (const QString& t : textes)
        if (!t.isEmpty())
            ++n;
    return n;
}

bool SaisieComplete(const QStringList& textes)
{
    // Blank-only text counts as filled, and an empty list counts as complete since 0 equals 0.
    return NombreBoitesRemplies(textes) == textes.size();
}

void renumeroteComptes(Table& comptes)
{
    // La liste des comptes ne se redessine qu'une fois, sur les numéros définitifs.
    const Table::SignalHold retenus(comptes);
    // A pending edit is posted before any cursor move, so the moves below neither lose it nor
    // write into it.
    if (comptes.state() == Table::State::Edit || comptes.state() == Table::State::Insert)
        comptes.post();
    const QString index = comptes.indexName();
    // Renumbering follows the primary order; the previous index is restored at the end only if one
    // was set.
    comptes.setIndexName(QString()); // ordre primaire : Numero
    const int n = comptes.recordCount();
    const QString numero = QStringLiteral("Numero");
    {
        // Numero est la clé : chaque compte passe d'abord par un numéro négatif provisoire,
        // pour que 2, 5, 9 -> 1, 2, 3 ne heurte jamais un numéro encore en place. Les
        // numéros vides viennent en tête de l'ordre, les négatifs ensuite, puis les positifs.
        Table::Transaction transaction(comptes);
        int vides = 0;
        for (int i = 0; i < n; ++i)
            if (comptes.valueAt(i, comptes.fieldIndex(numero)).isNull())
                ++vides;
        // Trace with Numero null, 5, 9 (n = 3, one null): position 0 becomes -3 and moves past the
        // nulls; 5 at position 1 becomes -2 and 9 at position 2 becomes -1, both staying put
        // because each new negative exceeds the earlier ones. Nulls thus come first, and the
        // others keep their order.
        for (int k = 1; k <= n; ++k) {
            comptes.moveTo(k <= vides ? 0 : k - 1);
            comptes.edit();
            comptes.setValue(numero, k - n - 1);
            comptes.post();
        }
        // Ordre à présent -n .. -1 : le premier reçoit 1 et part en fin d'ordre.
        for (int k = 1; k <= n; ++k) {
            // Each new positive value sorts after every remaining negative, so position 0 always
            // holds the next record to number; every record also receives NbComptes = n.
            comptes.moveTo(0);
            comptes.edit();
            comptes.setValue(numero, k);
            comptes.setValue(QStringLiteral("NbComptes"), n);
            comptes.post();
        }
        transaction.commit();
    }
    if (!index.isEmpty())
        comptes.setIndexName(index);
}

bool EcritCompte(Table& table, const CompteSaisi& c, Ajout ajout, bool renumeroter, QString* erreur)
{
    // numeroEcrit is read back after post so that locate can find the record again once
    // renumbering has moved the cursor; poste tells the handler whether the record reached the
    // table.
    QVariant numeroEcrit;
    bool poste = false;
    try {
        if (ajout == Ajout::Append)
            table.append();
        else
            table.insert();
        table.setValue(QStringLiteral("Numero"), c.numero);
        table.setValue(QStringLiteral("Nom"), c.nom.toUpper() + QStringLiteral(" ") + c.prenom);
        table.setValue(QStringLiteral("Mr"), c.civilite);
        table.setValue(QStringLiteral("Initiales"), c.initiales.toUpper());
        table.setValue(QStringLiteral("Adresse1"), c.adresse1);
        table.setValue(QStringLiteral("Adresse2"), c.adresse2);
        table.setValue(QStringLiteral("Ville"),
                       c.codePostal.toUpper() + QStringLiteral(" ") + c.ville.toUpper());
        bool nombre = false;
        // NbComptes is set only when Numero, trimmed, parses as an integer; otherwise the new
        // record keeps whatever that field holds.
        const int nbComptes = c.numero.trimmed().toInt(&nombre);
        if (nombre)
            table.setValue(QStringLiteral("NbComptes"), nbComptes);
        table.setValue(QStringLiteral("Banque"), c.banque);
        table.setValue(QStringLiteral("Banque2"), c.banque2);
        table.setValue(QStringLiteral("Etablissement"), c.etablissement.toUpper());
        table.setValue(QStringLiteral("Guichet"), c.guichet.toUpper());
        table.setValue(QStringLiteral("NumeroCompte"), c.numeroCompte.toUpper());
        table.setValue(QStringLiteral("NumSpe"), NumSpe(c.numeroCompte.toUpper()));
        table.setValue(QStringLiteral("Cle"), c.cle);
        // The bank-abroad fields are written only for international input; iban.value(i) gives an
        // empty string for each of the seven groups the list lacks.
        if (c.international) {
            for (int i = 0; i < 7; ++i)
                table.setValue(QStringLiteral("Iban%1").arg(i + 1), c.iban.value(i));
            table.setValue(QStringLiteral("Bic"), c.bic);
            table.setValue(QStringLiteral("AdrBank1"), c.adrBank1);
            table.setValue(QStringLiteral("AdrBank2"), c.adrBank2);
            table.setValue(QStringLiteral("Agence"), c.agence);
        }
        table.post();
        poste = true;
        numeroEcrit = table.value(QStringLiteral("Numero"));
        if (renumeroter)
            renumeroteComptes(table);
        return true;
    } catch (const EngineError& e) {
        if (erreur)
            *erreur = e.message();
        try {
            if (!poste)
                table.remove(); // pendant l'ajout, abandonne l'enregistrement
            else if (!numeroEcrit.isNull() && table.locate(QStringLiteral("Numero"), numeroEcrit))
                table.remove(); // renumérotation refusée (annulée) : le compte écrit est retiré
        } catch (const EngineError&) {
            // Plus rien à retirer.
        }
        return false;
    }
}

} // namespace Comptes
