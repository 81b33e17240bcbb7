/*
 * Sends an address to a replaceable opener, or to the desktop's default handler when none is set;
 * both functions share one function-local static that holds that opener.
 */
#include "main/capture/OuvertureSysteme.h"

#include <QDesktopServices>
#include <QUrl>

namespace Capture {

namespace {

std::function<void(const QString&)>& ouverture()
{
    static std::function<void(const QString&)> f;
    return f;
}

} // namespace

void ouvreAvecLeSysteme(const QString& adresse)
{
    if (ouverture())
        ouverture()(adresse);
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(adresse));
}

std::function<void(const QString&)> remplaceOuvertureSysteme(std::function<void(const QString&)> nouvelle)
{
    return std::exchange(ouverture(), std::move(nouvelle));
}

} // namespace Capture
