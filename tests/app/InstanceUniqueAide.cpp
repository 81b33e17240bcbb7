// Instance de Kalvo réduite à son verrou, lancée par les tests dans un processus à part.
// Sortie : "deja" et code 2 si une instance tourne ; sinon "pret", puis "signal" et code 0
// quand une autre tente de démarrer.
#include "main/app/InstanceUnique.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 3;
    InstanceUnique instance(QString::fromLocal8Bit(argv[1]));
    if (instance.dejaLancee()) {
        std::puts("deja");
        return 2;
    }
    QObject::connect(&instance, &InstanceUnique::autreInstanceDemarree, &app, [] {
        std::puts("signal");
        QCoreApplication::exit(0);
    });
    std::puts("pret");
    std::fflush(stdout);
    return app.exec();
}
