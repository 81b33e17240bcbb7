// Sauvegarde lancée par les tests dans un processus à part, pour être tuée en cours de
// route : arrivée au fichier nommé en second argument, elle écrit "copie" et attend sur
// son entrée, que le test ne remplit jamais.
#include "main/shell/Sauvegarde.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 3;
    Sauvegardes::Sauvegarde sauvegarde(QString::fromLocal8Bit(argv[1]));
    const QString arret = QString::fromLocal8Bit(argv[2]);
    try {
        sauvegarde.InitialiseCheminSauvegarde();
        sauvegarde.SauvegardeTables([&](int, int, const QString& fichier) {
            if (fichier != arret)
                return;
            std::puts("copie");
            std::fflush(stdout);
            std::getchar();
        });
    } catch (const std::exception& e) {
        std::puts(e.what());
        return 1;
    }
    std::puts("fini");
    return 0;
}
