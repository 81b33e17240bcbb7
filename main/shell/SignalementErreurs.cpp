#include "main/shell/SignalementErreurs.h"

#include "common/Dialogues.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

namespace SignalementErreurs {

namespace {

QSet<QString>& signalees()
{
    static QSet<QString> cles;
    return cles;
}

} // namespace

void signaleUneFois(const QString& cle, const QString& message)
{
    if (dejaSignalee(cle))
        return;
    marqueSignalee(cle);
    // La boîte est modale : ouverte pendant un dessin ou un signal, elle relancerait ce qui a échoué.
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { dialogues().erreur(message); });
}

bool dejaSignalee(const QString& cle)
{
    return signalees().contains(cle);
}

void marqueSignalee(const QString& cle)
{
    signalees().insert(cle);
}

} // namespace SignalementErreurs
