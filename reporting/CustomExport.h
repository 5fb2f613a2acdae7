#pragma once

#include <QString>

#include "reporting/ExaminerScoresExport.h"

// The client's own export layout, one line per response an examiner marked: station, date, examination,
// candidate, examiner, the response's text and the examiner's whole score. Only the custom report named "TELVARO"
// has a layout; any other name writes nothing.
class TCustomExport final : public TExaminerScoresExport
{
public:
    using TExaminerScoresExport::TExaminerScoresExport;

    QString CustomName() const;
    void SetCustomName(const QString& value);

    // The name of the one custom report with a layout.
    static QString LayoutName();

protected:
    bool WriteFile(int station) override;

private:
    QString Header(const TReportCand& first) const;

    QString fCustomName;
};
