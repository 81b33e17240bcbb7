/*
 * Maps a day to its alert file name and back. jourDuFichier() accepts only names that nomFichier()
 * could produce, ignoring the case of the extension.
 */
#include "common/FichierAlerte.h"

#include <QRegularExpression>

namespace Alertes {

QString nomFichier(const QDate& jour)
{
    return jour.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

std::optional<QDate> jourDuFichier(const QString& nom)
{
    static const QRegularExpression forme(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})\\.txt$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forme.match(nom);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern alone lets through impossible days such as day 31 of month 02, and isValid()
    // rejects them.
    const QDate jour(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!jour.isValid())
        return std::nullopt;
    return jour;
}

} // namespace Alertes
