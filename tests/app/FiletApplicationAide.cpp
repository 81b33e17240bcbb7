// Programme d'essai du filet de l'application de Kalvo, lancé par les tests dans un processus à
// part : un gestionnaire qui lève la même erreur du moteur à chaque tic, trois fois, puis la fin.
// Sortie : chaque boîte d'erreur montrée, une par ligne ; code 0 si le programme va jusqu'au bout.
#include "common/Dialogues.h"
#include "main/app/ApplicationKalvo.h"
#include "main/shell/Table.h"

#include <QTimer>
#include <cstdio>

namespace {

class DialoguesSortie final : public Dialogues
{
public:
    void information(const QString&, const QString&) override {}
    void messageSimple(const QString&) override {}
    void erreur(const QString& texte) override
    {
        std::puts(texte.toUtf8().constData());
        std::fflush(stdout);
    }
    bool question(const QString&, const QString&) override { return false; }
    QString fichierAOuvrir(const QString&, const QString&, const QString&) override { return {}; }
    QString fichierAEnregistrer(const QString&, const QString&, const QString&, const QString&,
                                const QString&) override
    {
        return {};
    }
    QString dossierAChoisir(const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ApplicationKalvo app(argc, argv);
    DialoguesSortie sortie;
    setDialogues(&sortie);
    int tics = 0;
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, &app, [&] {
        if (++tics > 3) {
            QCoreApplication::exit(0);
            return;
        }
        throw EngineError(QStringLiteral("Lecture impossible : la table est endommagée"));
    });
    minuterie.start(0);
    return app.exec();
}
