// Fabrique, à la construction, l'en-tête des noms de champs des tables à partir de
// TableSchemas : un nom de champ mal écrit dans le code devient une erreur de compilation.
//
//   GenerateChampsTables <ChampsTables.h>
#include "main/shell/TableSchemas.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage : GenerateChampsTables <ChampsTables.h>\n");
        return 2;
    }
    const TableSchema schemas[] = {
        TableSchemas::produits(),   TableSchemas::archives(), TableSchemas::produits2(),
        TableSchemas::tableliste(), TableSchemas::memoire(),  TableSchemas::rembours3(),
        TableSchemas::comptes(),    TableSchemas::phrase1(),  TableSchemas::phrase2(),
        TableSchemas::visuels(),    TableSchemas::liens()};
    QStringList noms;
    for (const TableSchema& schema : schemas) {
        for (const FieldDef& champ : schema.fields) {
            // Duplicates are skipped with a linear search, so each name appears once however many
            // tables declare it.
            if (!noms.contains(champ.name))
                noms << champ.name;
        }
    }
    // Sorting makes the header depend only on the set of names, not on the order of the schemas or
    // their fields.
    noms.sort();

    QString texte =
        QStringLiteral("// Fabriqué à la construction à partir de TableSchemas : ne pas modifier.\n"
                       "#pragma once\n\n#include <QLatin1StringView>\n\n"
                       "namespace Champs {\n");
    // Each name is both identifier and text, e.g. Nom gives inline constexpr QLatin1StringView
    // Nom{"Nom"}, so a misspelt Champs::Nmo fails to compile.
    for (const QString& nom : noms)
        texte += QStringLiteral("inline constexpr QLatin1StringView %1{\"%1\"};\n").arg(nom);
    texte += QStringLiteral("} // namespace Champs\n");

    QSaveFile fichier(QString::fromLocal8Bit(argv[1]));
    // QSaveFile writes to a temporary and replaces the target only on commit, so a failed run
    // leaves any previous header intact; exit code 1 means a write failure, 2 bad usage.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte.toUtf8()) < 0 || !fichier.commit()) {
        std::fprintf(stderr, "%s : écriture impossible\n", argv[1]);
        return 1;
    }
    return 0;
}
