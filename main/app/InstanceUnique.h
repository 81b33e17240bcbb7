// Assemblage du programme. Une seule instance de Kalvo par utilisateur : la première écoute sur un nom local,
// la suivante s'y annonce puis s'efface.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class InstanceUnique : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceUnique)

public:
    // Nom local partagé par les instances d'un même exécutable et d'un même utilisateur.
    static QString nomParDefaut();

    explicit InstanceUnique(QObject* parent = nullptr);
    explicit InstanceUnique(const QString& nom, QObject* parent = nullptr);
    ~InstanceUnique() override;

    QString nom() const { return m_nom; }

    // Vrai quand une instance tourne déjà : elle vient d'être prévenue. Sinon celle-ci se
    // déclare, pour que les suivantes la trouvent, et rend faux.
    bool dejaLancee();

signals:
    // Une autre instance a tenté de démarrer.
    void autreInstanceDemarree();

private:
    void connexionEntrante();

    QString m_nom;
    QLocalServer* m_serveur = nullptr;
};
