#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A resource file for the library made for one test: entries by name, compiled with Qt's rcc.
class TResourceFile final
{
public:
    // Entries name -> content; false when rcc failed.
    bool Build(const QMap<QString, QByteArray>& entries);
    QString FileName() const;

private:
    QTemporaryDir FDir;
};
