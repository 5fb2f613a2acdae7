#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// Opens addresses that an update answer names with the desktop's handler.
class TkvDesktop final
{
public:
    // Opens the text as an address when it is a valid http or https address; false (nothing opened) otherwise.
    static bool OpenAddress(const QString& text);
    // Tests put a recorder in place of the desktop; an empty opener restores it.
    static void SetOpener(std::function<void(const QUrl&)> opener);
};
