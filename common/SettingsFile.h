// Petits fichiers de réglages : texte Windows-1252, une valeur par ligne, lignes
// terminées par CR LF, noms cherchés sans égard à la casse sous le dossier d'application.
#pragma once

#include "common/ErreurMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

// Échec d'écriture d'un fichier de réglages (ou d'une opération qui en dépend) : le
// message est celui du système, à montrer tel quel à l'utilisateur.
class SettingsError : public ErreurMessage
{
public:
    explicit SettingsError(QString message, QString path = {})
        : ErreurMessage(std::move(message))
        , m_path(std::move(path))
    {
    }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

class SettingsFile
{
public:
    // `relativePath` s'écrit avec "/" (« params/save.txt ») ; c'est aussi l'orthographe
    // sous laquelle le fichier est créé quand aucun ne lui correspond.
    SettingsFile(QString appFolder, QString relativePath);

    // Chemin réel du fichier, cherché à chaque appel : il peut avoir été créé entre-temps.
    QString path() const;
    bool exists() const;

    // Lignes du fichier, ou rien s'il ne peut être ouvert ni lu.
    std::optional<QStringList> read() const;

    // Lecture avec valeur par défaut : si le fichier ne peut être lu, il est réécrit avec
    // `defaults` (une valeur par ligne) et ce sont elles qui sont rendues.
    // Lève SettingsError si cette réécriture échoue.
    QStringList readWithDefault(const QStringList& defaults) const;

    // Réécrit tout le fichier ; lève SettingsError en cas d'échec.
    void write(const QStringList& lines) const;

    // Réécrit le fichier seulement s'il existe déjà ; un échec est ignoré.
    // Rend vrai si le fichier a été réécrit.
    bool writeIfExists(const QStringList& lines) const noexcept;

    // Ligne `index` (à partir de 0) ; une ligne absente se lit vide.
    static QString line(const QStringList& lines, int index);

    // Codage sur disque : Windows-1252, chaque ligne suivie de CR LF. Le décodage admet
    // aussi les fins de ligne LF ou CR seules.
    static QByteArray encode(const QStringList& lines);
    static QStringList decode(const QByteArray& bytes);

private:
    QString m_appFolder;
    QString m_relativePath;
};
