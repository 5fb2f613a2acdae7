/*
 * Lets the user join two examinations into a new one and runs the merge. The caller names the
 * first examination with SetExam1, and Browse passes the chosen second one to SetExam2, which
 * enables OK. Showing the dialog words its captions in the session's terms and proposes a number
 * and name. OKClicked then checks the entries and the structure of both examinations, hides the
 * dialog and calls Merge, whose result decides between accept and reject.
 */
#include "shell/ui/frmExamMerge.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "platform/crashreport/FreezeWatchdog.h"
#include "foundation/Plurals.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "shell/ExamMerge.h"
#include "shell/ui/frmSelExam.h"

namespace
{

    // Fetched anew where it is needed instead of being kept in a member. QSqlDatabase objects of
    // the same name share one connection, so this is cheap.
    QSqlDatabase MainDatabase()
    {
        return QSqlDatabase::database(MainConnectionName());
    }

    QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    }

    // Builds one titled box of three choices and registers each button under its position, 0 to 2.
    // Merge casts the checked id straight to TMergeMatch, so the order of the items must stay the
    // same as the order of that enumeration. The title is left empty until showEvent knows the
    // session's terms.
    QGroupBox* MatchGroup(QWidget* parent, const char* name, QButtonGroup* buttons)
    {
        auto* group = new QGroupBox(parent);
        group->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(group);
        const char* const items[] = {"Append at the end", "Merge using Number", "Merge using Name"};
        for (int i = 0; i < 3; ++i) {
            auto* button = new QRadioButton(QString::fromLatin1(items[i]), group);
            buttons->addButton(button, i);
            layout->addWidget(button);
        }
        return group;
    }
} // namespace

TfrmExamMerge::TfrmExamMerge(QWidget* parent)
    : TfrmBaseDialog(parent)
    , edtExam1No(ReadOnlyEdit(this, "edtExam1No"))
    , edtExam1Name(ReadOnlyEdit(this, "edtExam1Name"))
    , edtMergedNo(new QLineEdit(this))
    , edtMergedName(new QLineEdit(this))
    , edtExam2No(ReadOnlyEdit(this, "edtExam2No"))
    , edtExam2Name(ReadOnlyEdit(this, "edtExam2Name"))
    , btnBrowse(new QPushButton(QStringLiteral("Browse"), this))
    , rgCandidates(new QButtonGroup(this))
    , rgExaminers(new QButtonGroup(this))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmExamMerge"));
    setWindowTitle(QStringLiteral("Merge Examinations"));
    edtMergedNo->setObjectName(QStringLiteral("edtMergedNo"));
    // Lets an empty box and a lone "-" through while typing; MergedNo reads both as 0, and
    // OKClicked refuses them.
    edtMergedNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), this));
    edtMergedName->setObjectName(QStringLiteral("edtMergedName"));
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));

    // Puts a number, a title and an optional button in one box. The object name is the key by
    // which showEvent finds the box to give it a title, so a name changed here must be changed
    // there too.
    const auto group = [this](const char* name, QLineEdit* number, QLineEdit* title, QPushButton* extra) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(box);
        number->setMaximumWidth(90);
        row->addWidget(number);
        row->addWidget(title, 1);
        if (extra != nullptr) {
            row->addWidget(extra);
        }
        return box;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group("grpExam1", edtExam1No, edtExam1Name, nullptr));
    layout->addWidget(group("grpMerged", edtMergedNo, edtMergedName, nullptr));
    layout->addWidget(group("grpExam2", edtExam2No, edtExam2Name, btnBrowse));
    auto* matches = new QHBoxLayout;
    matches->addWidget(MatchGroup(this, "rgCandidates", rgCandidates));
    matches->addWidget(MatchGroup(this, "rgExaminers", rgExaminers));
    layout->addLayout(matches);
    layout->addWidget(fraButtons);
    // Stays off until SetExam2 supplies a second examination, so OKClicked can count on having
    // one.
    fraButtons->btnOK->setEnabled(false);
    // Drops every connection made on the button so far, so that OKClicked alone decides whether
    // the dialog closes. It must come before the connect below, or it would remove that one as
    // well.
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmExamMerge::OKClicked);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmExamMerge::Browse);
}

// To be called before Browse can be used, since the picker is given this number too.
void TfrmExamMerge::SetExam1(int examNo, const QString& name)
{
    FExam1 = examNo;
    FName1 = name;
    edtExam1No->setText(QString::number(examNo));
    edtExam1Name->setText(name);
}

// A number of 0 means no second examination and turns OK off again.
void TfrmExamMerge::SetExam2(int examNo, const QString& name)
{
    FExam2 = examNo;
    FName2 = name;
    edtExam2No->setText(QString::number(examNo));
    edtExam2Name->setText(name);
    fraButtons->btnOK->setEnabled(examNo != 0);
}

// toInt gives 0 for text that is empty, not a number or too large for an int: "12" gives 12, while
// "-" and "99999999999" both give 0. OKClicked relies on this to refuse them all with one test.
int TfrmExamMerge::MergedNo() const
{
    return edtMergedNo->text().trimmed().toInt();
}

// Runs at every show, so both match choices go back to appending each time, while a merged number
// that is already filled in is kept together with its name.
void TfrmExamMerge::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    const TExamSettings& terms = CurrentExamTerms();
    const QString exam = terms.ExamLabel;
    setWindowTitle(QStringLiteral("Merge ") + Pluralise(exam));
    findChild<QGroupBox*>(QStringLiteral("grpExam1"))->setTitle(QStringLiteral(" Merge ") + exam + u' ');
    findChild<QGroupBox*>(QStringLiteral("grpMerged"))->setTitle(QStringLiteral(" into "));
    findChild<QGroupBox*>(QStringLiteral("grpExam2"))->setTitle(QStringLiteral(" and "));
    findChild<QGroupBox*>(QStringLiteral("rgCandidates"))
        ->setTitle(Pluralise(terms.CandLabel) + QStringLiteral(" from the second ") + exam);
    findChild<QGroupBox*>(QStringLiteral("rgExaminers"))
        ->setTitle(Pluralise(terms.ExaminerLabel) + QStringLiteral(" from the second ") + exam);
    // Also makes sure that one button is checked in each group: checkedId would otherwise return
    // -1, which is none of the choices.
    rgCandidates->button(mmAppend)->setChecked(true);
    rgExaminers->button(mmAppend)->setChecked(true);
    if (edtMergedNo->text().isEmpty()) {
        QSqlDatabase db = MainDatabase();
        // Falls back to 1 when the database is closed or the lookup gives nothing above 0, because
        // OKClicked accepts no number below 1.
        const int next = db.isOpen() ? GetNextId(db, QStringLiteral("exams"), QStringLiteral("examno")) : 1;
        edtMergedNo->setText(QString::number(next > 0 ? next : 1));
        edtMergedName->setText(QStringLiteral("Merged ") + exam);
    }
}

// A cancelled picker, or one that returns no number, leaves the earlier choice of second
// examination as it was.
void TfrmExamMerge::Browse()
{
    // Declared before the picker, which works on it through a pointer. Locals are destroyed in
    // reverse order, so the table outlives the picker.
    TtwTable exams;
    exams.SetTableName(QStringLiteral("exams"));
    TfrmSelExam picker(this);
    picker.SetDataSet(&exams);
    picker.SetSameExam(FExam1);
    if (picker.exec() != QDialog::Accepted || picker.ExamNo() == 0) {
        return;
    }
    const int examNo = picker.ExamNo();
    // The picker reports only a number, so the table is moved to that record before its name is
    // read.
    exams.Locate(QStringLiteral("examno"), examNo);
    SetExam2(examNo, exams.FieldByName(QStringLiteral("examname")).AsString());
}

// Only shows the message and moves the focus; the dialog stays open and the caller must return by
// itself.
void TfrmExamMerge::Refuse(const QString& text, QLineEdit* focus)
{
    TMessageBox::Information(this, text);
    focus->setFocus();
}

// Checks run from cheap to costly: number, name, number already taken, then the structure of both
// examinations. Each failure returns with the dialog still open, and nothing is merged until all
// have passed.
void TfrmExamMerge::OKClicked()
{
    const QString exam = CurrentExamTerms().ExamLabel;
    const int number = MergedNo();
    // The editor takes numbers from 1: a merged examination below 1 could never be edited.
    if (number <= 0) {
        Refuse(QStringLiteral("Please choose a number for the merged ") + exam, edtMergedNo);
        return;
    }
    if (edtMergedName->text().trimmed().isEmpty()) {
        Refuse(QStringLiteral("Please choose a name for the merged ") + exam, edtMergedName);
        return;
    }
    QSqlDatabase db = MainDatabase();
    if (RecordExists(db, QStringLiteral("exams"), QStringLiteral("examno = ?"), {number})) {
        Refuse(exam + QStringLiteral(" number ") + QString::number(number) + QStringLiteral(" already exists"),
               edtMergedNo);
        return;
    }
    // The session's own words for each level, so that the list of differences speaks of stations,
    // questions and items as the user knows them.
    TMergeTerms terms;
    terms.Exam = exam;
    terms.Station = CurrentExamTerms().StationLabel;
    terms.Question = CurrentExamTerms().QuestionLabel;
    terms.Item = CurrentExamTerms().ItemLabel;
    const QStringList differences = CheckMergeable(db, terms, {FExam1, FName1}, {FExam2, FName2});
    if (!differences.isEmpty()) {
        TfrmViewFile viewer(this);
        viewer.setWindowTitle(QStringLiteral("Errors Merging ") + exam + u's');
        viewer.SetShowFileName(false);
        viewer.SetReadOnly(true);
        viewer.SetStrings(differences);
        viewer.exec();
        return;
    }
    // The dialog goes out of sight before the progress window appears, which is why Merge parents
    // that window to the dialog's own parent.
    hide();
    if (Merge()) {
        TMessageBox::Information(this, exam + QStringLiteral("s %1 and %2 merged.").arg(FExam1).arg(FExam2));
        accept();
    } else {
        reject();
    }
}

// Gathers the entries into one request and merges within this call. It repeats none of the checks,
// so it must only be reached through OKClicked.
bool TfrmExamMerge::Merge()
{
    TfrmPleaseWait wait(parentWidget());
    wait.SetShowCancel(false);
    // The merge reports its progress in percent, so the bar runs to 100.
    wait.SetMaxValue(100);
    wait.show();
    wait.SetText(QStringLiteral("Merging."));
    MainWindowPort().SetStatus(QStringLiteral("Merging.") + QStringLiteral(" Please Wait..."));
    // Held until the method returns, so the pause covers the whole merge.
    const TFreezeWatchdogPause pause;
    // Clears the status text and hides the window on either return. Declared after the window, so
    // it runs while the window still exists.
    const auto done = qScopeGuard([&wait] {
        MainWindowPort().SetStatus(QString());
        wait.hide();
    });
    TMergeRequest request;
    request.First = FExam1;
    request.Second = FExam2;
    request.MergedNo = MergedNo();
    request.MergedName = edtMergedName->text().trimmed();
    request.Candidates = TMergeMatch(rgCandidates->checkedId());
    request.Examiners = TMergeMatch(rgExaminers->checkedId());
    try {
        QSqlDatabase db = MainDatabase();
        MergeExaminations(db, request, [&wait](int percent) { wait.Step(percent, QStringLiteral("Merging.")); });
    } catch (const std::exception& e) {
        ShowErrorDetails(
            QStringLiteral("The ") + CurrentExamTerms().ExamLabel + QStringLiteral("s could not be merged."), &e);
        return false;
    }
    return true;
}
