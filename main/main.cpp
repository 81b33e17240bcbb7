// Point d'entrée de Kalvo : une seule instance, la fenêtre principale puis les fenêtres
// secondaires, et la boucle des messages.
#include "common/DialoguesQt.h"
#include "main/shell/FenetresSecondaires.h"
#include "main/shell/InstanceUnique.h"
#include "main/shell/TForm1.h"
#include "main/shell/Table.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Titre de la barre des tâches ; un nom d'affichage serait ajouté au titre des fenêtres.
    QCoreApplication::setApplicationName(QStringLiteral("Kalvo.exe"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);

    TForm1 form1;
    InstanceUnique instance;
    if (instance.dejaLancee()) {
        form1.UnPas21DejaLance();
        return 0;
    }
    QObject::connect(&instance, &InstanceUnique::autreInstanceDemarree, &form1,
                     &TForm1::UnPas21OtherTryToRun);

    std::unique_ptr<FenetresSecondaires> fenetres;
    try {
        fenetres = std::make_unique<FenetresSecondaires>(&form1);
    } catch (const EngineError& e) {
        dialogues().erreur(e.message());
        return 1;
    }
    form1.show();
    return app.exec();
}
