// Attente d'une condition dans une vraie boucle d'événements, bornée : le moteur du navigateur y
// fait son travail sans à-coups. Servie aux tests comme aux mesures.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

inline bool attendQue(const std::function<bool()>& condition, int ms)
{
    if (condition())
        return true;
    QEventLoop boucle;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, &boucle, [&] {
        if (condition())
            boucle.quit();
    });
    sonde.start(5);
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
    return condition();
}
