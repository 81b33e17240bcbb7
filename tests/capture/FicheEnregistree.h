// Champs d'une fiche relue dans sa table, écrits comme ceux d'une fiche lue.
#pragma once

#include "main/shell/Table.h"

#include <QMap>
#include <QStringList>

inline QMap<QString, QString> champsEnregistres(Table& t, const QStringList& cles)
{
    QMap<QString, QString> lus;
    for (const QString& cle : cles) {
        if (cle == QLatin1String("bonPlan") || cle == QLatin1String("lectureComplete"))
            continue;
        if (cle == QLatin1String("PrixEuro"))
            lus[cle] = t.isNull(cle) ? QString() : QString::number(t.value(cle).toDouble());
        else
            lus[cle] = t.text(cle);
    }
    return lus;
}
