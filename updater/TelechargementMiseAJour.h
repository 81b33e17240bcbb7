// Mise à jour de Kalvo : le nouveau programme est téléchargé à côté de l'ancien, avec sa signature,
// vérifié, écrit sur le disque, puis renommé par-dessus l'ancien ; à la moindre erreur, l'ancien
// reste tel quel et le fichier téléchargé disparaît.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QIODevice;

namespace Relevo {

// Une minute de silence du serveur n'est pas un téléchargement lent : c'est un échec.
inline constexpr int kDelaiSilenceMs = 30000;

class TelechargementMiseAJour : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TelechargementMiseAJour)

public:
    explicit TelechargementMiseAJour(int delaiSilenceMs = kDelaiSilenceMs, QObject* parent = nullptr);

    // Télécharge `adresse` et sa signature (`adresse` suivie de ".sig"), et remplace `cible` par le
    // fichier quand sa signature est bonne pour `clePublique`. Vrai quand `cible` est le nouveau
    // programme, exécutable comme l'ancien.
    bool installe(const QUrl& adresse, const QString& cible, const QByteArray& clePublique);

signals:
    void progression(qint64 recus, qint64 total);

private:
    // Écrit dans `sortie` le corps d'une réponse 200 ; faux sur une erreur, un silence trop long ou
    // plus de `limite` octets (-1 : sans limite).
    bool telecharge(const QUrl& adresse, QIODevice& sortie, qint64 limite, bool suivi);

    int m_delaiSilenceMs;
};

} // namespace Relevo
