#include "common/DialoguesQt.h"
#include "common/TraductionsQt.h"
#include "main/app/ApplicationKalvo.h"
#include "main/app/Lancement.h"
#include "main/capture/Navigateur.h"

int main(int argc, char** argv)
{
    Navigateur::prepareMoteur();
    ApplicationKalvo app(argc, argv);
    chargeTraductionsQt(app);
    // Titre de la barre des tâches ; un nom d'affichage serait ajouté au titre des fenêtres.
    QCoreApplication::setApplicationName(QStringLiteral("Kalvo.exe"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    return LanceKalvo();
}
