/*
 * Handles the candidate query and the list table without any window. lisCandidates reads five
 * display columns, one entry per record, for the check list. genereListe then copies the checked
 * records by matching row positions, so the flags must come from the same query read in the same
 * order. filtreListe builds a filter expression from the criteria. gardeEnseigne removes records
 * by store text, and the count helpers derive page numbers at seven records per page.
 */
#include "main/lists/MiniFiches.h"

#include "main/shell/ChampsTables.h"
#include "main/shell/FilterExpression.h"
#include "main/shell/Table.h"

#include <exception>

namespace Listes {

namespace {

constexpr int kFichesParPage = 7;

// Texte d'un champ de la fiche courante ; vide, ou `defaut`, quand la lecture échoue.
QString lecture(const Table& table, const QString& champ, const QString& defaut = {})
{
    // Any std::exception raised while reading is replaced by the default, so one unreadable field
    // does not stop the whole read.
    try {
        return table.text(champ);
    } catch (const std::exception&) {
        return defaut;
    }
}

} // namespace

LignesCandidates lisCandidates(Table& candidates)
{
    LignesCandidates l;
    const int n = candidates.recordCount();
    // Each of the five lists gets exactly one entry per record, so all are sized to the record
    // count up front.
    for (QStringList* liste : {&l.noms, &l.rayons, &l.datesLimites, &l.interets, &l.enseignes})
        liste->reserve(n);
    // The hold lives until the function returns, so it covers the whole walk over the query.
    const Table::SignalHold retenue(candidates);
    // The walk starts at the first record whatever the current one was, and ends with the query at
    // eof.
    for (candidates.first(); !candidates.eof(); candidates.next()) {
        l.noms << lecture(candidates, Champs::NomProduit);
        l.rayons << lecture(candidates, Champs::Rayon);
        l.datesLimites << lecture(candidates, Champs::DateLimite);
        l.interets << lecture(candidates, Champs::Interet, QStringLiteral("10"));
        l.enseignes << lecture(candidates, Champs::Enseigne);
    }
    return l;
}

const QStringList& champsCopies()
{
    static const QStringList champs = {
        Champs::NomProduit, Champs::TyOffre,  Champs::NumOrdre,   Champs::Cree,         Champs::Preuve,
        Champs::Offre1,     Champs::Offre2,   Champs::Piece1,     Champs::Piece2,       Champs::Piece3,
        Champs::Piece4,     Champs::Piece5,   Champs::DateLimite, Champs::Timbre,       Champs::Rayon,
        Champs::PrixIndi,   Champs::PrixEuro, Champs::PrixFranc,  Champs::Adresse1,     Champs::Adresse2,
        Champs::Adresse3,   Champs::Adresse4, Champs::Adresse5,   Champs::Adresse6,     Champs::Gencod1,
        Champs::Gencod2,    Champs::Gencod3,  Champs::Gencod4,    Champs::GencodDefaut, Champs::Remarques,
        Champs::NumProduit, Champs::Enseigne, Champs::Interet,    Champs::Reste,        Champs::ImageGencod,
    };
    return champs;
}

int genereListe(Table& candidates, Table& liste, const QList<bool>& cochees)
{
    // The list is emptied inside the transaction, and commit comes only after every copy. This is
    // the point that gives the all-or-nothing rule stated for this function.
    const Table::SignalHold retenue({&candidates, &liste});
    Table::Transaction transaction(liste);
    liste.emptyTable();
    int copiees = 0;
    int ligne = 0;
    for (candidates.first(); !candidates.eof(); candidates.next(), ++ligne) {
        // QList::value returns false past its end, so records beyond a short flags list are
        // skipped. The row counter advances for every record, checked or not, which keeps it
        // aligned with the flags.
        if (!cochees.value(ligne))
            continue;
        liste.append();
        for (const QString& champ : champsCopies()) {
            // Le prix en francs est un texte dans les fiches et un montant dans la liste ; le gencod
            // groupé (17 caractères) ne tiendrait pas dans ses 13 : on en garde les 13 chiffres.
            if (champ == Champs::PrixFranc)
                liste.setValue(champ, candidates.text(champ));
            else if (champ == Champs::GencodDefaut)
                liste.setValue(champ, candidates.text(champ).remove(QLatin1Char(' ')));
            else
                liste.setValue(champ, candidates.value(champ));
        }
        liste.post();
        ++copiees;
    }
    transaction.commit();
    return copiees;
}

int pagesListe(int nombreFiches)
{
    // Rounds up: 14 records give 2 pages, 15 give 2 + 1 = 3, and 0 gives 0.
    return nombreFiches / kFichesParPage + (nombreFiches % kFichesParPage ? 1 : 0);
}

QString texteCompteMiniFiches(int nombreFiches)
{
    const int pages = pagesListe(nombreFiches);
    // Example: 9 records give 2 pages, so the text ends with "2 pages " with a trailing blank. A
    // single page ends with "page" and no trailing blank.
    return QStringLiteral("Nb produits : ") + QStringLiteral("  ") + QString::number(nombreFiches) +
           QString(10, QLatin1Char(' ')) + QString::number(pages) + QLatin1Char(' ') +
           (pages > 1 ? QStringLiteral("pages ") : QStringLiteral("page"));
}

QString texteCompteListePerso(int nombreFiches)
{
    return QStringLiteral("Nb produits : ") + QString::number(nombreFiches);
}

QString normaliseRayon(const QString& saisie)
{
    // Example: "Rayon Frais" lower-cases to "rayon frais", which contains "rayon", and mid(6)
    // keeps "frais". A bare "rayon" is only 5 characters long, so it gives an empty name.
    const QString nom = saisie.toLower();
    if (!nom.contains(QLatin1String("rayon")))
        return nom;
    return nom.size() > 6 ? nom.mid(6) : QString();
}

QString filtreListe(const CriteresListe& c)
{
    QStringList termes;
    // Each term is added only when its criterion is set, so with no criteria the expression is an
    // empty string.
    if (c.dateLimiteAvant)
        termes << Champs::DateLimite + QStringLiteral(" < ") +
                      FilterExpression::quote(c.dateLimiteAvant->toString(QStringLiteral("dd/MM/yyyy")));
    if (c.noteCochee && !c.noteSuperieureA.isEmpty())
        termes << Champs::Interet + QStringLiteral(" > ") + FilterExpression::quote(c.noteSuperieureA);
    if (c.rayon)
        termes << Champs::Rayon + QStringLiteral(" = ") +
                      FilterExpression::quote(QStringLiteral("Rayon ") + normaliseRayon(*c.rayon) +
                                              QLatin1Char('*'));
    return termes.join(QStringLiteral(" and "));
}

int gardeEnseigne(Table& liste, const QString& texte)
{
    // Both sides are upper-cased, so case is ignored. An empty text is contained in every store
    // text, so nothing is removed.
    const QString cherche = texte.toUpper();
    const Table::SignalHold retenue(liste);
    Table::Transaction transaction(liste);
    int supprimees = 0;
    liste.first();
    // A kept record is stepped over with next(). A removed record is not followed by next(), so
    // the loop carries on from wherever remove() leaves the cursor.
    while (!liste.eof()) {
        if (liste.text(Champs::Enseigne).toUpper().contains(cherche)) {
            liste.next();
        } else {
            liste.remove();
            ++supprimees;
        }
    }
    transaction.commit();
    return supprimees;
}

} // namespace Listes
