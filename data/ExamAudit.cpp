/*
 * Ties TAudit to one examination number: while it is 0 the overrides return the base class's
 * results, otherwise they extend the caption, fields and values and replace the query with a
 * filtered one.
 */
#include "data/ExamAudit.h"

TExamAudit::TExamAudit(const QSqlDatabase& connection)
    : TAudit(connection)
{}

int TExamAudit::ExamNo() const
{
    return FExamNo;
}

void TExamAudit::SetExamNo(int examNo)
{
    FExamNo = examNo;
}

QString TExamAudit::GetCaption() const
{
    return FExamNo == 0 ? TAudit::GetCaption() : TAudit::GetCaption() + QStringLiteral(", Exam: %1").arg(FExamNo);
}

QString TExamAudit::GetFieldList() const
{
    return FExamNo == 0 ? TAudit::GetFieldList() : TAudit::GetFieldList() + QStringLiteral(", examno");
}

TAudit::TStatement TExamAudit::GetViewSQL() const
{
    if (FExamNo == 0) {
        return TAudit::GetViewSQL();
    }
    return {QStringLiteral("SELECT * FROM audit WHERE examno = ? ORDER BY datetime DESC, id DESC"), {FExamNo}};
}

TAudit::TStatement TExamAudit::GetValues(const QString& text) const
{
    TStatement values = TAudit::GetValues(text);
    // The placeholder and its value go last because GetFieldList puts examno last; the two must be
    // changed together.
    if (FExamNo != 0) {
        values.Sql += QStringLiteral(", ?");
        values.Values.append(FExamNo);
    }
    return values;
}
