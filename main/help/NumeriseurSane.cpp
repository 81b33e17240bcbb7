#include "main/help/NumeriseurSane.h"

#include <QByteArray>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <unistd.h>

namespace {

constexpr double kLargeurA4 = 210;
constexpr double kHauteurA4 = 297;
// Temps laissé au fil de lecture d'un moteur pour se terminer après la dernière ligne (ms).
constexpr unsigned long kFinDuLecteur = 500;
// Résolutions proposées quand la source n'en donne qu'une plage.
constexpr int kResolutionsUsuelles[] = {75, 100, 150, 200, 300, 400, 600, 1200};

// Les textes de SANE sont en anglais : l'utilisateur lit les siens en français.
QString message(SANE_Status statut)
{
    switch (statut) {
    case SANE_STATUS_GOOD:
        return QStringLiteral("aucune erreur");
    case SANE_STATUS_UNSUPPORTED:
        return QStringLiteral("opération non prise en charge par le scanner");
    case SANE_STATUS_CANCELLED:
        return QStringLiteral("opération annulée");
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("le scanner est occupé");
    case SANE_STATUS_INVAL:
        return QStringLiteral("réglage refusé par le scanner");
    case SANE_STATUS_EOF:
        return QStringLiteral("plus de données à lire");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("le papier est coincé");
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("le chargeur de documents est vide");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("le capot du scanner est ouvert");
    case SANE_STATUS_IO_ERROR:
        return QStringLiteral("erreur de communication avec le scanner");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("mémoire insuffisante");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("accès au scanner refusé");
    }
    return QStringLiteral("erreur %1 du scanner").arg(int(statut));
}

// Une source ouverte le temps d'une opération.
class Ouverture
{
public:
    explicit Ouverture(const QString& source)
    {
        m_statut = sane_open(source.toLocal8Bit().constData(), &m_h);
    }
    ~Ouverture()
    {
        if (m_statut == SANE_STATUS_GOOD)
            sane_close(m_h);
    }
    Ouverture(const Ouverture&) = delete;
    Ouverture& operator=(const Ouverture&) = delete;

    SANE_Status statut() const { return m_statut; }
    SANE_Handle handle() const { return m_h; }

    // Numéro de l'option `nom`, ou -1.
    int option(const char* nom) const
    {
        SANE_Int nombre = 0;
        if (sane_control_option(m_h, 0, SANE_ACTION_GET_VALUE, &nombre, nullptr) != SANE_STATUS_GOOD)
            return -1;
        for (int i = 1; i < nombre; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_h, i);
            if (d && d->name && qstrcmp(d->name, nom) == 0)
                return i;
        }
        return -1;
    }
    const SANE_Option_Descriptor* descripteur(int option) const
    {
        return option < 0 ? nullptr : sane_get_option_descriptor(m_h, option);
    }
    bool reglable(int option) const
    {
        const SANE_Option_Descriptor* d = descripteur(option);
        return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
    }

    // Valeur numérique d'une option entière ou à virgule fixe ; la plus proche que la source
    // permette pour une plage.
    void regleNombre(const char* nom, double valeur)
    {
        const int o = option(nom);
        if (!reglable(o))
            return;
        const SANE_Option_Descriptor* d = descripteur(o);
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            const SANE_Range* r = d->constraint.range;
            const double min = d->type == SANE_TYPE_FIXED ? SANE_UNFIX(r->min) : r->min;
            const double max = d->type == SANE_TYPE_FIXED ? SANE_UNFIX(r->max) : r->max;
            valeur = std::clamp(valeur, min, max);
        }
        SANE_Word mot = d->type == SANE_TYPE_FIXED ? SANE_FIX(valeur) : SANE_Word(std::lround(valeur));
        sane_control_option(m_h, o, SANE_ACTION_SET_VALUE, &mot, nullptr);
    }
    double nombre(int o) const
    {
        const SANE_Option_Descriptor* d = descripteur(o);
        SANE_Word mot = 0;
        if (!d || d->size != SANE_Int(sizeof(SANE_Word)) ||
            sane_control_option(m_h, o, SANE_ACTION_GET_VALUE, &mot, nullptr) != SANE_STATUS_GOOD)
            return 0;
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(mot) : mot;
    }
    void regleTexte(const char* nom, const QString& valeur)
    {
        const int o = option(nom);
        if (!reglable(o) || valeur.isEmpty())
            return;
        QByteArray texte = valeur.toLocal8Bit();
        texte.resize(std::max<qsizetype>(texte.size() + 1, descripteur(o)->size), '\0');
        sane_control_option(m_h, o, SANE_ACTION_SET_VALUE, texte.data(), nullptr);
    }
    QString texte(int o) const
    {
        const SANE_Option_Descriptor* d = descripteur(o);
        if (!d || d->type != SANE_TYPE_STRING)
            return {};
        QByteArray texte(d->size, '\0');
        if (sane_control_option(m_h, o, SANE_ACTION_GET_VALUE, texte.data(), nullptr) != SANE_STATUS_GOOD)
            return {};
        return QString::fromLocal8Bit(texte.constData());
    }

private:
    SANE_Handle m_h = nullptr;
    SANE_Status m_statut = SANE_STATUS_INVAL;
};

// Les lignes lues, dans le format que donne SANE, vers une image de Qt.
QImage image(const SANE_Parameters& p, const QByteArray& octets)
{
    const int lignes = int(octets.size() / p.bytes_per_line);
    if (lignes <= 0 || p.pixels_per_line <= 0)
        return {};
    const bool couleur = p.format == SANE_FRAME_RGB;
    QImage sortie(p.pixels_per_line, lignes, couleur ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    for (int y = 0; y < lignes; ++y) {
        const auto* source =
            reinterpret_cast<const uchar*>(octets.constData()) + qsizetype(y) * p.bytes_per_line;
        uchar* cible = sortie.scanLine(y);
        const int valeurs = p.pixels_per_line * (couleur ? 3 : 1);
        for (int i = 0; i < valeurs; ++i) {
            if (p.depth == 1) // noir et blanc : un bit par point, 1 pour le noir
                cible[i] = (source[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
            else if (p.depth == 16) // octet de poids fort, dans l'ordre de la machine
                cible[i] = uchar(reinterpret_cast<const quint16*>(source)[i] >> 8);
            else
                cible[i] = source[i];
        }
    }
    return sortie;
}

// Fin d'une lecture. Un moteur qui lit par un fil à lui (celui de test, et d'autres) interrompt ce
// fil par pthread_cancel, même quand il a tout écrit ; interrompu pendant qu'il se termine, il peut
// emporter un verrou de la bibliothèque C, et la sortie du programme se bloque. On lui laisse le
// temps de finir.
void termine(SANE_Handle h)
{
    QThread::msleep(kFinDuLecteur);
    sane_cancel(h);
}

// Arrêt demandé : la page en cours est lue jusqu'au bout, sans être gardée, pour que le fil de
// lecture du moteur ne soit pas interrompu en pleine page.
void arrete(SANE_Handle h, QByteArray& tampon)
{
    SANE_Int lu = 0;
    while (sane_read(h, reinterpret_cast<SANE_Byte*>(tampon.data()), SANE_Int(tampon.size()), &lu) ==
           SANE_STATUS_GOOD) {
    }
    termine(h);
}

// Les moteurs arrêtent leur fil de lecture par pthread_cancel. La première interruption d'un fil
// charge de quoi dérouler sa pile, sous le verrou du chargeur ; faite pendant que le fil de lecture
// se termine, elle peut laisser ce verrou pris, et la sortie du programme se bloque. Une première
// interruption faite ici, sur un fil qui ne fait qu'attendre, la règle une fois pour toutes.
void prepareInterruptionDesFils()
{
    pthread_t fil;
    if (pthread_create(
            &fil, nullptr,
            [](void*) -> void* {
                for (;;)
                    pause();
            },
            nullptr) != 0)
        return;
    pthread_cancel(fil);
    pthread_join(fil, nullptr);
}

} // namespace

bool NumeriseurSane::initialise(QString* erreur)
{
    if (m_initialise)
        return true;
    prepareInterruptionDesFils();
    SANE_Int version = 0;
    const SANE_Status statut = sane_init(&version, nullptr);
    if (statut != SANE_STATUS_GOOD) {
        *erreur = message(statut);
        return false;
    }
    m_initialise = true;
    return true;
}

QList<Numeriseur::Source> NumeriseurSane::sources(QString* erreur)
{
    const std::lock_guard verrou(m_mutex);
    QList<Source> liste;
    if (!initialise(erreur))
        return liste;
    const SANE_Device** peripheriques = nullptr;
    const SANE_Status statut = sane_get_devices(&peripheriques, SANE_FALSE);
    if (statut != SANE_STATUS_GOOD) {
        *erreur = message(statut);
        return liste;
    }
    for (int i = 0; peripheriques && peripheriques[i]; ++i) {
        const SANE_Device* p = peripheriques[i];
        liste.append({QString::fromLocal8Bit(p->name), QString::fromLocal8Bit(p->vendor) + QLatin1Char(' ') +
                                                           QString::fromLocal8Bit(p->model)});
    }
    return liste;
}

bool NumeriseurSane::reglages(const QString& source, Reglages* reglages, QString* erreur)
{
    const std::lock_guard verrou(m_mutex);
    if (!initialise(erreur))
        return false;
    Ouverture ouverte(source);
    if (ouverte.statut() != SANE_STATUS_GOOD) {
        *erreur = message(ouverte.statut());
        return false;
    }
    *reglages = {};
    const int mode = ouverte.option(SANE_NAME_SCAN_MODE);
    if (const SANE_Option_Descriptor* d = ouverte.descripteur(mode);
        d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        for (const SANE_String_Const* m = d->constraint.string_list; *m; ++m)
            reglages->modes << QString::fromLocal8Bit(*m);
        reglages->mode = ouverte.texte(mode);
    }
    const int resolution = ouverte.option(SANE_NAME_SCAN_RESOLUTION);
    if (const SANE_Option_Descriptor* d = ouverte.descripteur(resolution)) {
        const auto versEntier = [d](SANE_Word mot) {
            return int(std::lround(d->type == SANE_TYPE_FIXED ? SANE_UNFIX(mot) : mot));
        };
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            for (int i = 1; i <= d->constraint.word_list[0]; ++i)
                reglages->resolutions << versEntier(d->constraint.word_list[i]);
        } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            const int min = versEntier(d->constraint.range->min);
            const int max = versEntier(d->constraint.range->max);
            for (int r : kResolutionsUsuelles) {
                if (r >= min && r <= max)
                    reglages->resolutions << r;
            }
        }
        reglages->resolution = int(std::lround(ouverte.nombre(resolution)));
    }
    return true;
}

QImage NumeriseurSane::numeriseA4(const QString& source, const QString& mode, int resolution,
                                  const std::function<void(int)>& avancement, const std::atomic<bool>& annule,
                                  QString* erreur)
{
    const std::lock_guard verrou(m_mutex);
    if (!initialise(erreur))
        return {};
    Ouverture ouverte(source);
    if (ouverte.statut() != SANE_STATUS_GOOD) {
        *erreur = message(ouverte.statut());
        return {};
    }
    ouverte.regleTexte(SANE_NAME_SCAN_MODE, mode);
    if (resolution > 0)
        ouverte.regleNombre(SANE_NAME_SCAN_RESOLUTION, resolution);
    // La page A4 depuis le coin de la vitre ; une vitre plus petite donne ce qu'elle peut.
    ouverte.regleNombre(SANE_NAME_SCAN_TL_X, 0);
    ouverte.regleNombre(SANE_NAME_SCAN_TL_Y, 0);
    ouverte.regleNombre(SANE_NAME_SCAN_BR_X, kLargeurA4);
    ouverte.regleNombre(SANE_NAME_SCAN_BR_Y, kHauteurA4);

    SANE_Status statut = sane_start(ouverte.handle());
    if (statut != SANE_STATUS_GOOD) {
        *erreur = message(statut);
        return {};
    }
    SANE_Parameters p{};
    statut = sane_get_parameters(ouverte.handle(), &p);
    if (statut != SANE_STATUS_GOOD || p.bytes_per_line <= 0 ||
        (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB)) {
        termine(ouverte.handle());
        *erreur = statut != SANE_STATUS_GOOD
                      ? message(statut)
                      : QStringLiteral("Format d'image du scanner non pris en charge.");
        return {};
    }
    const qint64 attendu = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
    QByteArray octets;
    if (attendu > 0)
        octets.reserve(attendu);
    QByteArray tampon(64 * 1024, '\0');
    for (;;) {
        if (annule) {
            arrete(ouverte.handle(), tampon);
            return {};
        }
        SANE_Int lu = 0;
        statut = sane_read(ouverte.handle(), reinterpret_cast<SANE_Byte*>(tampon.data()),
                           SANE_Int(tampon.size()), &lu);
        if (statut == SANE_STATUS_EOF)
            break;
        if (statut != SANE_STATUS_GOOD) {
            termine(ouverte.handle());
            if (statut != SANE_STATUS_CANCELLED)
                *erreur = message(statut);
            return {};
        }
        octets.append(tampon.constData(), lu);
        if (avancement && attendu > 0)
            avancement(int(std::min<qint64>(1000, octets.size() * 1000 / attendu)));
    }
    termine(ouverte.handle());
    if (avancement)
        avancement(1000);
    return image(p, octets);
}

Numeriseur* kalvo_cree_numeriseur()
{
    return new NumeriseurSane;
}
