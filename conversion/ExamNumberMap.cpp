/*
 * Settles each examination number once: from the remembered decisions first, then from the exams
 * table, and only then by asking the user.
 */
#include "conversion/ExamNumberMap.h"

#include "data/SqlUtilities.h"
#include "model/ModelPrompt.h"

TExamNumberMap::TExamNumberMap(QSqlDatabase db, bool merging)
    : FDb(std::move(db))
    , FMerging(merging)
{}

QString TExamNumberMap::Question(int examNo)
{
    return QStringLiteral("Exam %1 already exists in the database. Would you like to merge using a new number?")
        .arg(examNo);
}

bool TExamNumberMap::Map(int oldNumber, int& newNumber)
{
    newNumber = oldNumber;
    // A negative number means the table's name carries none, so it passes unchanged and is never
    // asked about.
    if (!FMerging || oldNumber < 0) {
        return true;
    }
    if (const auto mapped = FMapped.constFind(oldNumber); mapped != FMapped.constEnd()) {
        newNumber = *mapped;
        return true;
    }
    if (FSkipped.contains(oldNumber)) {
        return false;
    }
    if (!RecordExists(FDb, QStringLiteral("exams"), QStringLiteral("examno = ?"), {oldNumber})) {
        // Remembered because the examination's own row may reach exams before its other tables are
        // mapped; a new lookup would then ask about it.
        FMapped.insert(oldNumber, oldNumber);
        return true;
    }
    // The question offers Yes and Skip; No counts as Skip.
    switch (PromptCheckYesNoToAll(Question(oldNumber), FAnswer, true)) {
    case ynYes:
    case ynYesToAll:
        newNumber = GetNextId(FDb, QStringLiteral("exams"), QStringLiteral("examno"));
        FMapped.insert(oldNumber, newNumber);
        return true;
    default:
        FSkipped.insert(oldNumber);
        return false;
    }
}
