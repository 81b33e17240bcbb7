/*
 * Shared sheet state that is relayed as signals. videTampon signals only a real full-to-empty
 * change, while remplitTampon signals every time.
 */
#include "main/sheets/FicheCourante.h"

namespace Fiches {

FicheCourante::FicheCourante(QObject* parent)
    : QObject(parent)
{
}

void FicheCourante::choisit()
{
    emit ficheChoisie();
}

void FicheCourante::remplitTampon()
{
    m_tamponPlein = true;
    emit tamponRestaurationChange(true);
}

void FicheCourante::videTampon()
{
    if (!m_tamponPlein)
        return;
    m_tamponPlein = false;
    emit tamponRestaurationChange(false);
}

} // namespace Fiches
