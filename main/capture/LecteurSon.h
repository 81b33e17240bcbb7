// Lecteur du bruit de fin de capture, tel que le voit le programme. Le lecteur vit dans un module
// chargé au premier son joué : le programme démarre sans les bibliothèques du son.
#pragma once

#include <QUrl>

class LecteurSon
{
public:
    LecteurSon() = default;
    virtual ~LecteurSon() = default;
    Q_DISABLE_COPY_MOVE(LecteurSon)

    // Le lecteur du module ; nul, la raison au journal, quand le module manque ou ne se charge pas.
    static LecteurSon* charge();

    // Sans sortie son, rien n'est joué, sans erreur.
    virtual void joue(const QUrl& son) = 0;
    // Le dernier son donné à jouer.
    virtual QUrl source() const = 0;
};

// Fabrique exportée par le module du son.
extern "C" LecteurSon* kalvo_cree_lecteur_son();
