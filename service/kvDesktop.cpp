/*
 * Lets only strict, valid http and https addresses with a host through to the desktop or the
 * replaced opener.
 */
#include "service/kvDesktop.h"

#include <QDesktopServices>

namespace
{
    std::function<void(const QUrl&)> Opener;
}

bool TkvDesktop::OpenAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }
    if (Opener) {
        Opener(url);
    } else {
        QDesktopServices::openUrl(url);
    }
    return true;
}

void TkvDesktop::SetOpener(std::function<void(const QUrl&)> opener)
{
    Opener = std::move(opener);
}
