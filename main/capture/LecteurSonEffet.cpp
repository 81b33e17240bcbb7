/*
 * Sound player built on QSoundEffect; the module's factory returns a new instance.
 */
#include "main/capture/LecteurSonEffet.h"

void LecteurSonEffet::joue(const QUrl& son)
{
    m_effet.setSource(son);
    m_effet.play();
}

LecteurSon* kalvo_cree_lecteur_son()
{
    return new LecteurSonEffet;
}
