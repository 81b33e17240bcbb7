/*
 * Builds the personal list in two forms from one walk over the list table: a rich-text document
 * for the editor and a one-sheet workbook. Both go through parcours, which reads the fifteen
 * fields in kChamps order for each record. The caller's callback then writes them in kOrdreSortie
 * order, keeping only the columns flagged in the ChoixColonnes array. The column choice is read
 * from and written to a settings file as one "oui" or "non" line per column, in kChamps order.
 */
#include "main/lists/ListePerso.h"

#include "common/SettingsFile.h"
#include "main/shell/ChampsTables.h"
#include "main/shell/Table.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace Listes {

namespace {

// A position in this array is also the index used in ChoixColonnes and the line number in the
// selection file. kNom, kPreuve and kPrix below must match positions here.
const QLatin1StringView kChamps[kColonnesListePerso] = {
    Champs::NomProduit,   Champs::TyOffre,  Champs::Preuve,  Champs::Cree,    Champs::Rayon,
    Champs::Enseigne,     Champs::PrixEuro, Champs::Interet, Champs::Reste,   Champs::DateLimite,
    Champs::GencodDefaut, Champs::Gencod1,  Champs::Gencod2, Champs::Gencod3, Champs::Gencod4,
};
constexpr int kNom = 0;
constexpr int kPreuve = 2;
constexpr int kPrix = 6;
// Ordre de sortie : nom, rayon, date de fiche, type, preuve, prix, gencods, enseigne, note,
// reste, date limite.
constexpr int kOrdreSortie[kColonnesListePerso] = {0, 4, 3, 1, 2, 6, 10, 11, 12, 13, 14, 5, 7, 8, 9};

QString titre(const QDate& jour)
{
    return QStringLiteral("Ma liste du  ") + jour.toString(QStringLiteral("dd/MM/yyyy"));
}

// Only the two exact proof texts are recognised. Any other text, including an empty one, becomes
// "preuve=à vérifier".
QString preuveEnClair(const QString& preuve)
{
    if (preuve == u"Attention ! Preuve d'achat spécifique nécessaire.")
        return QStringLiteral("preuve=OUI");
    if (preuve == u"Aucune preuve d'achat spécifique n'est réclamée.")
        return QStringLiteral("preuve=NON");
    return QStringLiteral("preuve=à vérifier");
}

// Parcourt la liste dans son ordre : `fiche` reçoit les textes des quinze champs.
template <typename F> void parcours(Table& liste, F&& fiche)
{
    // A closed table yields no rows, so both outputs then hold only their title part.
    if (!liste.isOpen())
        return;
    // Column indexes are resolved once before the loop. Each row is then read by position, and
    // every value is turned into display text by formatValue.
    QList<int> colonnes;
    for (const QLatin1StringView champ : kChamps)
        colonnes << liste.fieldIndex(champ);
    const int n = liste.recordCount();
    for (int ligne = 0; ligne < n; ++ligne) {
        const QVariantList valeurs = liste.recordAt(ligne, colonnes);
        QStringList textes;
        for (int i = 0; i < kColonnesListePerso; ++i)
            textes << liste.formatValue(colonnes.at(i), valeurs.at(i));
        fiche(textes);
    }
}

} // namespace

std::optional<ChoixColonnes> LisSelection(const QString& cheminKalvo)
{
    // An unreadable file gives nullopt so the caller can choose a default. Otherwise a column is
    // chosen only when its line reads exactly "oui"; any other text leaves it unchosen.
    const std::optional<QStringList> lignes = SettingsFile(cheminKalvo, kFichierSelection).read();
    if (!lignes)
        return std::nullopt;
    ChoixColonnes choix{};
    for (int i = 0; i < kColonnesListePerso; ++i)
        choix[size_t(i)] = SettingsFile::line(*lignes, i) == QLatin1String("oui");
    return choix;
}

void EcritSelection(const QString& cheminKalvo, const ChoixColonnes& choix)
{
    // Lines are written in array order, so line i matches column i when LisSelection reads the
    // file back.
    QStringList lignes;
    for (const bool coche : choix)
        lignes << (coche ? QStringLiteral("oui") : QStringLiteral("non"));
    SettingsFile(cheminKalvo, kFichierSelection).write(lignes);
}

void DocumentListe(QTextDocument& document, Table& liste, const ChoixColonnes& choix, const QDate& jour)
{
    document.clear();
    const QFont police(QStringLiteral("Times new roman"), 10);
    document.setDefaultFont(police);
    QTextCursor curseur(&document);
    QTextBlockFormat bloc;
    bloc.setTextIndent(10);
    bloc.setRightMargin(10);
    curseur.setBlockFormat(bloc);
    QTextCharFormat normal;
    normal.setFont(police);
    QTextCharFormat gras = normal;
    gras.setFontWeight(QFont::Bold);
    curseur.insertText(titre(jour), gras);
    // Every value and every separator line starts with two blanks. A line of two blanks follows
    // the title and each record, which spaces out the records in the editor.
    const QString deuxBlancs(2, QLatin1Char(' '));
    curseur.insertBlock();
    curseur.insertText(deuxBlancs, normal);
    parcours(liste, [&](const QStringList& textes) {
        QString ligne;
        for (const int i : kOrdreSortie) {
            // Example: with only name and price chosen and a price of "3,50", the line becomes two
            // blanks, the name, two blanks, then "3,50€". The euro sign is added only to a
            // non-empty price.
            if (!choix[size_t(i)])
                continue;
            QString valeur = textes.at(i);
            if (i == kPreuve)
                valeur = preuveEnClair(valeur);
            else if (i == kPrix && !valeur.isEmpty())
                valeur += QStringLiteral("€");
            ligne += deuxBlancs + valeur;
        }
        curseur.insertBlock();
        curseur.insertText(ligne, normal);
        curseur.insertBlock();
        curseur.insertText(deuxBlancs, normal);
    });
}

Classeurs::Classeur ClasseurListe(Table& liste, const ChoixColonnes& choix, const QDate& jour,
                                  const QString& adresseSite)
{
    // Row one holds the title in the first cell and the site address in the next two, followed by
    // two empty rows, so records start on row four.
    Classeurs::Feuille feuille{QStringLiteral("Ma liste"), {{titre(jour), adresseSite, adresseSite}, {}, {}}};
    parcours(liste, [&](const QStringList& textes) {
        // The first cell is always filled, with an empty QVariant when the name is not chosen.
        // This keeps every other chosen column starting at the second cell.
        Classeurs::Ligne ligne{choix[kNom] ? QVariant(textes.at(kNom)) : QVariant()};
        for (const int i : kOrdreSortie) {
            if (i == kNom || !choix[size_t(i)])
                continue;
            const QString& valeur = textes.at(i);
            // Unlike the document, the workbook writes an empty price as "0 €" rather than leaving
            // it blank.
            ligne << (i == kPrix && valeur.isEmpty() ? QStringLiteral("0 €") : valeur);
        }
        feuille.lignes << std::move(ligne);
    });
    return {{feuille}};
}

} // namespace Listes
