// Écriture courte des listes de textes attendues dans les tests (sources en UTF-8).
#pragma once

#include <QStringList>
#include <initializer_list>

inline QStringList strings(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}
