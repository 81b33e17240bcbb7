// Lecteur du bruit de fin de capture, dans son module : le seul code qui relie Qt Multimedia.
#pragma once

#include "main/capture/LecteurSon.h"

#include <QSoundEffect>

class LecteurSonEffet : public LecteurSon
{
public:
    void joue(const QUrl& son) override;
    QUrl source() const override { return m_effet.source(); }

private:
    QSoundEffect m_effet;
};
