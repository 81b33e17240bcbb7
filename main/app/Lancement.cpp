#include "main/app/Lancement.h"

#include "common/Dialogues.h"
#include "main/app/FenetresSecondaires.h"
#include "main/app/InstanceUnique.h"
#include "main/app/TForm1.h"
#include "main/shell/Table.h"

#include <QApplication>
#include <memory>

int LanceKalvo(bool boucleDesMessages)
{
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
        form1.lieFenetres(*fenetres);
    } catch (const EngineError& e) {
        // Listes de mots absentes : le programme s'arrête avant de montrer sa fenêtre.
        dialogues().erreur(e.message());
        return 1;
    }
    form1.show();
    if (boucleDesMessages)
        return QApplication::exec();
    QCoreApplication::processEvents();
    return 0;
}
