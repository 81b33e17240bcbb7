// Recherche d'un contrôle d'une fenêtre par son nom d'objet, comme les tests le font partout :
// un nom absent fait échouer le test, avec ce nom.
#pragma once

#include <QObject>
#include <gtest/gtest.h>

template <typename T> T* controle(const QObject* fenetre, const char* nom)
{
    T* c = fenetre->findChild<T*>(QLatin1String(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}
