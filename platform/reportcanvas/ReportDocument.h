#pragma once

#include <QList>
#include <QString>

#include "platform/reportcanvas/ReportPage.h"

class QIODevice;

// The pages of one report run as the canvas recorded them, and their snapshot file: our own versioned binary
// format, written by a run and read back by the preview and the document writers.
class TReportDocument final
{
public:
    QString Title;
    QList<TReportPage> Pages;

    bool operator==(const TReportDocument&) const = default;

    // Raise EReportCanvasError when the file cannot be written or read, is not a snapshot, is damaged or was
    // written by a newer format.
    void SaveToFile(const QString& fileName) const;
    static TReportDocument LoadFromFile(const QString& fileName);
    void SaveToDevice(QIODevice& device) const;
    static TReportDocument LoadFromDevice(QIODevice& device);
};
