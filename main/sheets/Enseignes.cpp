/*
 * Finds store names in captured page text. Each line from index 10 up to the end marker is checked
 * against every table entry. Matches are appended in table order, not in the order they appear on
 * the page. For example, a single line "Lidl et Auchan" gives "Auchan Lidl ".
 */
#include "main/sheets/Enseignes.h"

namespace Fiches {

namespace {

struct Enseigne
{
    // Substring searched for in a line, matched case-sensitively.
    const char* cherche;
    // Text appended to the result, which can differ from the search string, for example "Leclerc"
    // gives "E.Leclerc".
    const char* nom;
};

// Dans l'ordre des essais : « Casino Petit » avant « Casino », qui s'y trouve alors déjà.
const Enseigne kEnseignes[] = {
    {"Atac", "Atac"},
    {"Auchan", "Auchan"},
    {"Carrefour", "Carrefour"},
    {"Casino Petit", "Casino Petit"},
    {"Casino", "Casino"},
    {"Casino Supermarché", "Casino Supermarché"},
    {"Castorama", "Castorama"},
    {"Champion", "Champion"},
    {"Cora", "Cora"},
    {"Décathlon", "Décathlon"},
    {"Leclerc", "E.Leclerc"},
    {"ED (Europa Discount)", "ED (Europa Discount)"},
    {"Franprix", "Franprix"},
    {"G20", "G20"},
    {"Galeries Lafayette", "Galeries Lafayette"},
    {"Gamm Vert", "Gamm Vert"},
    {"Géant", "Géant "},
    {"Hyper U", "Hyper U"},
    {"Inno", "Inno"},
    {"Intermarché", "Intermarché"},
    {"Jardiland", "Jardiland"},
    {"La Vie en Vert", "La Vie en Vert"},
    {"Leader Price", "Leader Price"},
    {"Leroy Merlin", "Leroy Merlin"},
    {"Lidl", "Lidl"},
    {"Marché U", "Marché U"},
    {"Match", "Match"},
    {"Monoprix", "Monoprix"},
    {"Monsieur Bricolage", "Monsieur Bricolage"},
    {"Picard surgelés", "Picard surgelés"},
    {"Printemps", "Printemps"},
    {"Prisunic", "Prisunic"},
    {"Ront-Point", "Ront-Point"},
    {"Schlecker", "Schlecker"},
    {"Shopi", "Shopi"},
    {"Spar", "Spar"},
    {"Stoc", "Stoc"},
    {"Super U", "Super U"},
    {"Truffaut", "Truffaut"},
};

} // namespace

void AjouteEnseigne(QString& enseignes, const QString& nom)
{
    // Duplicates are checked by substring rather than whole word, so a name already contained in a
    // longer one is not added again.
    if (!enseignes.contains(nom))
        enseignes += nom + QLatin1Char(' ');
}

QString RempliEnseigne(const QStringList& lignesCapture)
{
    QString enseignes;
    const QString fin = QStringLiteral("commerciale mentionnée");
    // Lines before index 10 are never scanned, so a capture with ten lines or fewer returns an
    // empty string.
    for (qsizetype i = 10; i < lignesCapture.size(); ++i) {
        const QString& ligne = lignesCapture.at(i);
        // The marker line itself is not scanned, and every line after it is ignored.
        if (ligne.contains(fin))
            break;
        for (const Enseigne& e : kEnseignes)
            if (ligne.contains(QString::fromUtf8(e.cherche)))
                AjouteEnseigne(enseignes, QString::fromUtf8(e.nom));
    }
    return enseignes;
}

} // namespace Fiches
