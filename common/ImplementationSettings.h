// Réglages propres à cette réalisation (adresses des sites, etc.), lus dans le fichier
// facultatif params/Kalvo.ini ; une clé absente prend sa valeur intégrée.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class ImplementationSettings
{
public:
    explicit ImplementationSettings(const QString& appFolder);

    QString filePath() const { return m_filePath; }

    // Site A (Brivola) et site B (Pravimo) : libellé et adresse d'accueil.
    QString siteAName() const;
    QString siteAAddress() const;
    QString siteBName() const;
    QString siteBAddress() const;
    // Mots et noms d'hôte qui reconnaissent le site des fiches, le site A et le site B dans une
    // adresse ; page de proposition d'offre du site A.
    QString siteFichesAddress() const;
    QString siteFichesWord() const;
    QString siteFichesHost() const;
    QString siteAWord() const;
    QString siteAHost() const;
    QString siteAFormAddress() const;
    QString siteBWord() const;
    QString siteBHost() const;
    // Site d'accueil du programme (serveur des membres) : nom et adresse.
    QString homeName() const;
    QString homeAddress() const;
    // Vrai quand l'adresse du serveur maison est donnée dans le fichier (l'aide en ligne se lit
    // alors sur ce serveur, sinon dans le dossier d'application).
    bool homeAddressSet() const;
    // Site du suivi des envois de la poste, sans chemin.
    QString trackingAddress() const;
    // Autorités de certification (fichier PEM) que l'envoi des courriels croit en plus de
    // celles du système ; vide par défaut.
    QString smtpCaFile() const;
    // Jeton d'identification du client (16 caractères) attendu par le serveur maison.
    QString homeToken() const;
    // Port TCP de la discussion entre membres (25 par défaut) ; port des pairs auxquels on écrit,
    // le même par défaut (deux programmes sur une machine ont besoin de deux ports).
    quint16 chatPort() const;
    quint16 chatPeerPort() const;
    // Clé publique Ed25519 (64 chiffres hexadécimaux) qui signe les mises à jour ; sans elle,
    // aucune mise à jour n'est acceptée.
    QString updateKey() const;

private:
    QString text(const QString& key, const QString& defaultValue) const;

    QString m_filePath;
    QHash<QString, QVariant> m_values;
};
