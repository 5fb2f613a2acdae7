/*
 * Adds three optional clean-up steps to the base maintenance dialog. The constructor hands their
 * check boxes to the base, UpdateOptions captions and enables them, and DoActions runs the ticked
 * ones before it passes control to the base's own actions. The steps share the connection that
 * GetConnection returns. Two flags carry the outcome to the caller: whether its list is out of
 * date and whether a log-on was refused.
 */
#include "model/ui/frmMaintain.h"

#include <QCheckBox>

#include "foundation/Plurals.h"
#include "data/DatabaseMaintenance.h"
#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "model/DatabaseReconnect.h"

namespace
{
    // The session's terms for examinations and candidates; the session object does not hold its term labels yet,
    // so these are their defaults.
    QString ExamTerm()
    {
        return QStringLiteral("Exam");
    }

    QString CandTerm()
    {
        return QStringLiteral("Candidate");
    }
} // namespace

TfrmMaintain::TfrmMaintain(QWidget* parent)
    : TfrmMaintainDatabase(parent)
    , cbRemoveLocks(new QCheckBox(QStringLiteral("Remove Locks"), this))
    , cbRemoveResps(new QCheckBox(this))
    , cbRemoveDeletedExams(new QCheckBox(this))
{
    cbRemoveLocks->setObjectName(QStringLiteral("cbRemoveLocks"));
    cbRemoveResps->setObjectName(QStringLiteral("cbRemoveResps"));
    cbRemoveDeletedExams->setObjectName(QStringLiteral("cbRemoveDeletedExams"));
    AddActionBox(cbRemoveLocks);
    AddActionBox(cbRemoveResps);
    AddActionBox(cbRemoveDeletedExams);
}

TfrmMaintain::~TfrmMaintain() = default;

int TfrmMaintain::ExamNo() const
{
    return FExamNo;
}

void TfrmMaintain::SetExamNo(int examNo)
{
    FExamNo = examNo;
}

bool TfrmMaintain::RefreshChild() const
{
    return FRefreshChild;
}

bool TfrmMaintain::LogonRefused() const
{
    return FLogonRefused;
}

QSqlDatabase TfrmMaintain::GetConnection() const
{
    const TdmOSCEADOData* data = TdmOSCEADOData::Instance();
    // Without a data module the result is a default-constructed QSqlDatabase, which Qt treats as
    // an invalid connection.
    return data != nullptr ? data->Database() : QSqlDatabase();
}

void TfrmMaintain::Reconnect()
{
    // Overwritten at each reconnect, so it tells the result of the latest one.
    FLogonRefused = !ReconnectDatabase();
}

void TfrmMaintain::Disconnect()
{
    DisconnectDatabase();
}

QString TfrmMaintain::RemoveResponsesText() const
{
    // The first arg call fills %1 and %2 together and the second puts the number into %3: for
    // examination 12 the text is "Deleted Candidate Responses from Exam 12". The check box caption
    // and the step's title both use it, so they stay alike.
    return QStringLiteral("Deleted %1 Responses from %2 %3").arg(CandTerm(), ExamTerm()).arg(FExamNo);
}

void TfrmMaintain::UpdateOptions()
{
    TfrmMaintainDatabase::UpdateOptions();
    // With nobody logged on, admin is false and all three boxes are disabled.
    const bool admin = CurrentUser() != nullptr && CurrentUser()->IsAdmin();
    cbRemoveLocks->setEnabled(admin);
    cbRemoveDeletedExams->setText(QStringLiteral("Remove Deleted ") + Pluralise(ExamTerm()));
    cbRemoveDeletedExams->setEnabled(admin);
    cbRemoveResps->setText(QStringLiteral("Remove ") + RemoveResponsesText());
    cbRemoveResps->setEnabled(admin && FExamNo != 0);
}

void TfrmMaintain::DoActions()
{
    if (RunOwnActions()) {
        TfrmMaintainDatabase::DoActions();
    }
}

// As a function of its own it gives the local connection handle a scope that ends before DoActions
// calls the base.
bool TfrmMaintain::RunOwnActions()
{
    // The connection is let go before the base's actions: a restore closes it.
    QSqlDatabase db = GetConnection();
    if (cbRemoveLocks->isChecked()) {
        // Whoever is connected now may hold a lock, also someone who came after the window opened.
        if (!ConfirmOtherUsers()) {
            return false;
        }
        RunStep(QStringLiteral("Removing locks"), saInTransaction, [&] {
            // The list windows show who holds what: refresh them even when the removal failed halfway.
            FRefreshChild = true;
            RemoveLocks(db);
        });
    }
    if (cbRemoveResps->isChecked()) {
        RunStep(QStringLiteral("Removing ") + RemoveResponsesText(), saInTransaction, [&] {
            // UpdateOptions only tests for 0; this also stops a negative number, before the delete
            // is called.
            if (FExamNo <= 0) {
                return;
            }
            const int removed = RemoveDeletedResponses(db, FExamNo);
            // Nothing was removed, so the caller's list is still right and FRefreshChild keeps its
            // value.
            if (removed == 0) {
                ShowAction(QStringLiteral("No responses to delete in %1 %2").arg(ExamTerm()).arg(FExamNo));
            } else {
                ShowAction(QStringLiteral("Permanently deleted %1 responses from %2 %3")
                               .arg(removed)
                               .arg(ExamTerm())
                               .arg(FExamNo));
                FRefreshChild = true;
            }
        });
    }
    if (cbRemoveDeletedExams->isChecked()) {
        RunStep(QStringLiteral("Removing deleted ") + Pluralise(ExamTerm()), saInTransaction, [&] {
            // The numbers are read and shown before the removal, while the examinations can still
            // be listed.
            for (const int examNo : DeletedExams(db)) {
                ShowAction(QStringLiteral("Permanently deleting %1 %2").arg(ExamTerm()).arg(examNo));
            }
            RemoveDeletedExams(db);
            FRefreshChild = true;
        });
    }
    return true;
}
