#pragma once

#include <optional>

#include <QHash>
#include <QString>

// The version data of the program that loaded the library. A host registers it through Qt: the application name
// ("ProductName"), organisation name ("CompanyName") and application version ("ProductVersion", and "FileVersion"
// unless given apart), and any further item as a property of the application object named after the item
// (qApp->setProperty("LegalCopyright", ...), "InternalName", "FileVersion", ...). A host that registered no
// application version has no version data.
class TkvHostVersion final
{
public:
    // The host's version data as registered now; nullopt when it has none.
    static std::optional<TkvHostVersion> Read();

    // The item's value; nullopt when the host did not register it (an empty value counts as missing).
    std::optional<QString> Item(const QString& name) const;
    // The item's value, or empty text.
    QString Value(const QString& name) const;

private:
    QHash<QString, QString> FItems;
};
