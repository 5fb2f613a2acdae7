/*
 * Shapes error texts, quoted names and folder paths for the conversion's messages and file
 * lookups.
 */
#include "conversion/ConversionText.h"

#include <QDir>

#include "platform/base/TwError.h"

QString ErrorText(const std::exception& error)
{
    // The program's own message is already a QString and needs no decoding.
    if (const auto* own = dynamic_cast<const ETwError*>(&error)) {
        return own->Message();
    }
    return QString::fromLocal8Bit(error.what());
}

QString Quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString FolderWithSlash(const QString& folder)
{
    const QString path = QDir::fromNativeSeparators(folder.trimmed());
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}
