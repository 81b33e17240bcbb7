// Assemblage du programme. Application Kalvo : dernier filet sous les gestionnaires
// d'événements. Chacun garde lui-même ses opérations sur les tables ; une exception qui leur échapperait
// encore est montrée à l'utilisateur au lieu d'arrêter le programme.
#pragma once

#include <QApplication>

class ApplicationKalvo : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationKalvo)

public:
    ApplicationKalvo(int& argc, char** argv);

    bool notify(QObject* destinataire, QEvent* event) override;
};
