/*
 * Every read of the date or time goes through maintenant(), which returns the instant set by
 * fixe() until libere() clears it, and the current local time otherwise.
 */
#include "Horloge.h"

#include <optional>

namespace {

std::optional<QDateTime> g_instantFixe;

} // namespace

namespace Horloge {

QDate aujourdhui()
{
    return maintenant().date();
}

QDateTime maintenant()
{
    return g_instantFixe ? *g_instantFixe : QDateTime::currentDateTime();
}

void fixe(const QDateTime& instant)
{
    g_instantFixe = instant;
}

void libere()
{
    g_instantFixe.reset();
}

} // namespace Horloge
