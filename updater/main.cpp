#include "common/DialoguesQt.h"
#include "common/TraductionsQt.h"
#include "updater/TForm1.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Relevo"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    Relevo::TForm1 fenetre;
    fenetre.show();
    // Les traductions ne servent qu'aux dialogues de Qt : elles attendent la fenêtre montrée.
    QTimer::singleShot(0, &app, [&app] { chargeTraductionsQt(app); });
    return QApplication::exec();
}
