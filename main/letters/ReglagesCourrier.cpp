/*
 * Reads and writes the letter settings, kept as one value per line in text files under the given
 * folder, and builds the proposed file name of a letter. Each box of the Courriers tab takes one
 * line, "oui" or "non", and the stamp value is the first line of its own file.
 */
#include "main/letters/ReglagesCourrier.h"

#include "common/Garde.h"
#include "common/SettingsFile.h"

namespace Courriers {

namespace {

const QString kCases = QStringLiteral("params/Cases.txt");
const QString kTimbre = QStringLiteral("params/Timbre.txt");

QStringList casesParDefaut()
{
    // Fallback content with the first two boxes checked; enregistreCases writes it only when the
    // existing file cannot be rewritten in place.
    return {QStringLiteral("oui"), QStringLiteral("oui"), QStringLiteral("non"), QStringLiteral("non"),
            QStringLiteral("non")};
}

} // namespace

CasesCourrier lisCases(const QString& dossierKalvo)
{
    CasesCourrier cases{};
    const auto lignes = SettingsFile(dossierKalvo, kCases).read();
    if (!lignes) {
        enregistreCases(dossierKalvo, cases);
        return cases;
    }
    for (int i = 0; i < int(cases.size()); ++i)
        cases[size_t(i)] = SettingsFile::line(*lignes, i) == QLatin1String("oui");
    return cases;
}

void enregistreCases(const QString& dossierKalvo, const CasesCourrier& cases)
{
    QStringList lignes;
    for (bool cochee : cases)
        lignes << (cochee ? QStringLiteral("oui") : QStringLiteral("non"));
    const SettingsFile fichier(dossierKalvo, kCases);
    if (!fichier.writeIfExists(lignes))
        garde([&] { fichier.write(casesParDefaut()); });
}

QString lisTimbre(const QString& dossierKalvo)
{
    const QStringList lignes = SettingsFile(dossierKalvo, kTimbre).readWithDefault({QStringLiteral("0,48")});
    return SettingsFile::line(lignes, 0);
}

void enregistreTimbre(const QString& dossierKalvo, const QString& valeur)
{
    SettingsFile(dossierKalvo, kTimbre).write({valeur});
}

namespace {

// Ce qui ne peut entrer dans un nom de fichier ici ou sous Windows, d'où viennent les lettres :
// séparateurs, guillemets, jokers, caractères de contrôle ; ".." réduit à "." pour que le nom
// ne désigne jamais un dossier parent.
QString nettoieNomFichier(QString texte)
{
    texte.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || QStringView(u"\"*/\\:<>?|").contains(c);
    });
    // The loop repeats because one pass can leave a new "..": "...." becomes "..", then ".", and
    // "..." becomes "..", then ".".
    while (texte.contains(QLatin1String("..")))
        texte.replace(QLatin1String(".."), QLatin1String("."));
    return texte;
}

} // namespace

QString NomProposeCourrier(const QString& nomProduit, const QString& initiales)
{
    // The product name is cut to 25 characters before it is cleaned, so its part can end up
    // shorter. For example, "A/B" and "JD" give "AB JD .rtf".
    return nettoieNomFichier(nomProduit.left(25)) + QLatin1Char(' ') + nettoieNomFichier(initiales) +
           QStringLiteral(" .rtf");
}

} // namespace Courriers
