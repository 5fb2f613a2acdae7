#pragma once

#include <QLibrary>
#include <QStringList>

// Reads the calls recorded by the stand-in service library, which the program under test loaded from the same file.
class TServiceRecorder final
{
public:
    TServiceRecorder();

    // The calls made since the last Take, in order; the record is emptied.
    QStringList Take();

    static QString FileName();

private:
    QLibrary FLibrary;
};
