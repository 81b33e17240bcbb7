#include "common/DialoguesQt.h"
#include "common/TraductionsQt.h"
#include "updater/TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    chargeTraductionsQt(app);
    QCoreApplication::setApplicationName(QStringLiteral("Relevo"));
    DialoguesQt dialoguesQt;
    setDialogues(&dialoguesQt);
    Relevo::TForm1 fenetre;
    fenetre.show();
    return QApplication::exec();
}
