// Programme témoin posé dans un dossier sous le nom d'un des programmes (Vigilo, Relevo, Kalvo) :
// lancé, il écrit son dossier de travail et ses arguments dans "<nom>.lance". Les tests voient
// ainsi qu'un programme a vraiment été démarré, où, et sans argument.
#pragma once

#include "AttenteBoucle.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

inline QByteArray scriptTemoin(const QString& nom)
{
    return "#!/bin/sh\necho \"$PWD|$#\" > '" + nom.toUtf8() + ".lance'\n";
}

inline bool poseTemoin(const QString& dossier, const QString& nom)
{
    QFile f(QDir(dossier).filePath(nom));
    return f.open(QIODevice::WriteOnly) && f.write(scriptTemoin(nom)) > 0 &&
           f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Ce que le témoin a écrit ("<dossier>|<nombre d'arguments>"), ou vide s'il n'a pas été lancé
// dans le délai.
inline QString lancementTemoin(const QString& dossier, const QString& nom, int ms = 5000)
{
    const QString marque = QDir(dossier).filePath(nom + QStringLiteral(".lance"));
    QFile f(marque);
    attendQue([&] { return QFile(marque).size() > 0; }, ms);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}
