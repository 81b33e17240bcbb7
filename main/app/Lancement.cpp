#include "main/app/Lancement.h"

#include "common/Dialogues.h"
#include "main/app/InstanceUnique.h"
#include "main/app/TForm1.h"
#include "main/letters/TFormGMI.h"
#include "main/shell/Table.h"

#include <QApplication>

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

    // Les fenêtres secondaires ne se créent qu'après le premier dessin de la fenêtre principale ;
    // sans les listes de mots du GMI, le programme s'arrête avant de la montrer.
    try {
        TFormGMI::verifieListes();
    } catch (const EngineError& e) {
        dialogues().erreur(e.message());
        return 1;
    }
    form1.show();
    if (boucleDesMessages)
        return QApplication::exec();
    QCoreApplication::processEvents();
    return 0;
}
