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
    // Site de fiches (Quorvel) : adresse d'accueil, sous laquelle se trouvent ses scans.
    QString siteFichesAddress() const;

private:
    QString text(const QString& key, const QString& defaultValue) const;

    QString m_filePath;
    QHash<QString, QVariant> m_values;
};
