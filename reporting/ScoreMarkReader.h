#pragma once

#include <functional>

class IReportProgress;
class QString;
class TExtraFields;
struct TScoreMark;

// Reads the candidate-response rows of an examination (the examination number bound) in the order the score
// calculation takes them: by candidate, station, person, examiner, item and response. The progress window follows
// the rows; each time its bar moves (every hundredth of the rows) the main window's status bar shows
// "<caption> (<n>%). Please Wait...". The sheet definition's extra fields (none: no extra fields) name the values
// each row carries.
void ReadScoreMarks(int examNo,
                    const TExtraFields* sheetExtraFields,
                    const QString& caption,
                    IReportProgress* progress,
                    const std::function<void(const TScoreMark&)>& eachMark);
