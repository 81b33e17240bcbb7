// Les adresses et fichiers que le programme confierait au bureau (navigateur, tableur), notés
// sans rien lancer, le temps de l'objet.
#pragma once

#include "main/capture/OuvertureSysteme.h"

#include <QStringList>
#include <functional>

class OuverturesNotees
{
public:
    OuverturesNotees()
        : m_precedente(Capture::remplaceOuvertureSysteme([this](const QString& a) { adresses << a; }))
    {
    }
    ~OuverturesNotees() { Capture::remplaceOuvertureSysteme(m_precedente); }
    OuverturesNotees(const OuverturesNotees&) = delete;
    OuverturesNotees& operator=(const OuverturesNotees&) = delete;

    QStringList adresses;

private:
    std::function<void(const QString&)> m_precedente;
};
