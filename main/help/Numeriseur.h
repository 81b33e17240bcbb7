// Numérisation d'une page, telle que la voit la fenêtre des courriers : les sources trouvées, les
// modes et résolutions d'une source, l'acquisition d'une page A4. Le travail est fait par SANE dans
// un module chargé à la première numérisation : le programme ne relie pas libsane, et sans le
// module il marche sans numérisation.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class Numeriseur
{
public:
    struct Source
    {
        QString nom;         // nom du périphérique pour SANE
        QString description; // fabricant, modèle
    };
    struct Reglages
    {
        QStringList modes; // ceux de la source ("Color", "Gray"…)
        QList<int> resolutions;
        QString mode; // mode en cours
        int resolution = 0;
    };

    Numeriseur() = default;
    Numeriseur(const Numeriseur&) = delete;
    Numeriseur& operator=(const Numeriseur&) = delete;
    virtual ~Numeriseur() = default;

    // Le numériseur du module, créé au premier appel ; nul, la raison au journal, sans le module.
    static Numeriseur* charge();

    // Vide, la raison dans `erreur` si SANE a échoué.
    virtual QList<Source> sources(QString* erreur) = 0;
    virtual bool reglages(const QString& source, Reglages* reglages, QString* erreur) = 0;
    // Une page A4 (ou la plus grande surface de la source en deçà). Faite hors du fil de la
    // fenêtre : `avancement` reçoit les millièmes faits, `annule` est lu entre deux lectures.
    // Image nulle en cas d'échec (`erreur` rempli) ou d'annulation (`erreur` vide).
    virtual QImage numeriseA4(const QString& source, const QString& mode, int resolution,
                              const std::function<void(int)>& avancement, const std::atomic<bool>& annule,
                              QString* erreur) = 0;
};

// Fabrique exportée par le module du numériseur.
extern "C" Numeriseur* kalvo_cree_numeriseur();
