// Purge des fiches périmées lancée par les tests dans un processus à part, pour y être tuée.
// Arguments : dossier d'application, date du jour (aaaa-mm-jj). Sortie : "pret" une fois les
// tables ouvertes, le nombre de fiches examinées à chaque centaine, puis "fini" et le compte.
#include "main/sheets/MaintenanceFiches.h"
#include "main/shell/CatalogueTables.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 3;
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir::setCurrent(dossier);
    Catalogue::CatalogueTables tables(dossier);
    tables.OuvreTables();
    std::puts("pret");
    std::fflush(stdout);
    const int n = Fiches::PurgeFichesPerimees(
        tables, QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate), [](int fait, int) {
            if (fait % 100 == 0) {
                std::printf("%d\n", fait);
                std::fflush(stdout);
            }
        });
    std::printf("fini %d\n", n);
    return 0;
}
