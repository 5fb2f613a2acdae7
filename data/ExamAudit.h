#pragma once

#include "data/Audit.h"

// The audit log of one examination: entries carry the examination number and the log shows only that
// examination's entries, newest first by date and time. ExamNo 0 stands for all examinations and behaves
// exactly like TAudit.
class TExamAudit final : public TAudit
{
public:
    explicit TExamAudit(const QSqlDatabase& connection = QSqlDatabase());

    int ExamNo() const;
    void SetExamNo(int examNo);

    QString GetCaption() const override;
    QString GetFieldList() const override;
    TStatement GetViewSQL() const override;
    TStatement GetValues(const QString& text) const override;

private:
    int FExamNo = 0;
};
