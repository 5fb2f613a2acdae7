/*
 * Builds the tabs of the examination editor. Each Build method makes one page through NewPage,
 * creates its controls with the small factories at the top, stores them in members of the form and
 * then lays them out. Fixed choices such as statuses, styles and numbering names are filled in
 * here, but no examination data is loaded, so the boxes start empty or at their defaults. pgcMain
 * must exist before the first Build method runs, and the tabs appear in the order in which those
 * methods are called.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/TwStringGrid.h"
#include "model/ModelNames.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/fraOSCEGrade.h"
#include "model/ui/fraQuestionBorder.h"
#include "model/ui/fraQuestionGrades.h"
#include "model/ui/fraQuestionScores.h"
#include "model/ui/fraResponseBox.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraResponseScore.h"
#include "model/ui/fraStationBorder.h"
#include "model/ui/fraStationGrades.h"
#include "shell/ui/frmExamEdit.h"

// The seven pages of the examination editor and their controls.

namespace
{
    // A maxLength of 0 leaves Qt's own limit in place; only a positive value caps what can be
    // typed. The parent owns the edit, so it is never deleted by hand.
    QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength = 0)
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0) {
            edit->setMaxLength(maxLength);
        }
        return edit;
    }

    // A score box: number keys only, checked when left.
    QLineEdit* NewScoreEdit(QWidget* parent, const char* name)
    {
        QLineEdit* edit = NewEdit(parent, name);
        MakeScoreBox(edit);
        return edit;
    }

    // Digits and "-" only.
    void AcceptIntegers(QLineEdit* edit)
    {
        // Qt matches the pattern against the whole text, so "-12" passes and "1-2" does not. An
        // empty box and a lone "-" pass too, so code that reads the box must cope with text that
        // is not yet a number. The edit is the validator's parent and takes it along when it is
        // destroyed.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
    }

    // Used for counts and minutes, so no decimal places are shown. The bounds are set before the
    // increment, and the starting value is left to the control.
    TRTSpinEdit* NewSpin(QWidget* parent, const char* name, double min, double max, double step)
    {
        auto* spin = new TRTSpinEdit(parent);
        spin->setObjectName(QString::fromLatin1(name));
        spin->SetDecimalPlaces(0);
        spin->SetMinValue(min);
        spin->SetMaxValue(max);
        spin->SetIncrement(step);
        return spin;
    }

    // The list comes back empty. Callers fill it, and connect any handler only after that.
    QComboBox* NewList(QWidget* parent, const char* name)
    {
        auto* list = new QComboBox(parent);
        list->setObjectName(QString::fromLatin1(name));
        // Keeps the width in step with the entries even after the first show, which matters for
        // lists that are filled later than the page is built.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return list;
    }

    // For captions that the form must still reach after the page is built. Captions with fixed
    // text are passed to the layouts as plain strings or unnamed labels instead.
    QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption)
    {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    }

    // A template because the grade frames are separate classes that share only the Grid()
    // accessor; any frame with such a method will do.
    template <class TFrame> void ValidateGridWhenLeft(TFrame* frame)
    {
        TTwStringGrid* grid = frame->Grid();
        // The lambda holds the grid pointer itself and not the frame, so the frame must keep this
        // same grid for as long as focus can leave it.
        OnFocusLeft(grid, [grid] { ValidateScoreGrid(grid); });
    }
} // namespace

// Makes an empty page and appends it as the last tab. The caller adds the layout, since the pages
// differ in whether they use a form, a row or a column.
QWidget* TfrmExamEdit::NewPage(const char* name, const QString& caption)
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName(QString::fromLatin1(name));
    pgcMain->addTab(page, caption);
    return page;
}

// Creates all the controls first, then places them in rows, then fills the fixed lists and
// connects the handlers last. The sheet and client lists stay empty here, because their entries
// are not fixed names like those of the status and style lists.
void TfrmExamEdit::BuildDescriptionPage()
{
    QWidget* page = NewPage("tbsDescription", QStringLiteral("Description"));
    edtName = NewEdit(page, "edtName", 100);
    lblNumber = NewLabel(page, "lblNumber", QStringLiteral("Number"));
    // Nine characters keep the number within an int: the largest entry is 999999999, while a tenth
    // digit could pass 2147483647.
    edtNumber = NewEdit(page, "edtNumber", 9);
    AcceptIntegers(edtNumber);
    memDescription = new QPlainTextEdit(page);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memInstructions = new QPlainTextEdit(page);
    memInstructions->setObjectName(QStringLiteral("memInstructions"));
    cbxStatus = NewList(page, "cbxStatus");
    cbxSheet = NewList(page, "cbxSheet");
    lblClient = NewLabel(page, "lblClient", QStringLiteral("Exam Type"));
    cbxClient = NewList(page, "cbxClient");
    lblStyle = NewLabel(page, "lblStyle", QStringLiteral("Exam Style"));
    cbxStyle = NewList(page, "cbxStyle");
    // The bank number and its caption share a panel of their own, so that one call can show or
    // hide both. The zero margins below keep the panel in line with the other rows.
    pnlBNExamNo = new QWidget(page);
    pnlBNExamNo->setObjectName(QStringLiteral("pnlBNExamNo"));
    edBNExamNo = NewEdit(pnlBNExamNo, "edBNExamNo");
    AcceptIntegers(edBNExamNo);
    auto* bank = new QHBoxLayout(pnlBNExamNo);
    bank->setContentsMargins(0, 0, 0, 0);
    bank->addWidget(new QLabel(QStringLiteral("Bank Number"), pnlBNExamNo));
    bank->addWidget(edBNExamNo);
    chkScanCandidates = new QCheckBox(QStringLiteral("Add missing candidates while scanning"), page);
    chkScanCandidates->setObjectName(QStringLiteral("chkScanCandidates"));
    btnObjectives = new QPushButton(QStringLiteral("Learning Objectives"), page);
    btnObjectives->setObjectName(QStringLiteral("btnObjectives"));
    btnCategories = new QPushButton(QStringLiteral("Categories"), page);
    btnCategories->setObjectName(QStringLiteral("btnCategories"));
    for (QPushButton* button : {btnObjectives, btnCategories}) {
        // In a dialog, a push button with auto-default on takes over the Enter key while it has
        // the focus. Turning it off keeps Enter from opening a topics window by accident.
        button->setAutoDefault(false);
    }
    lblCreated = NewLabel(page, "lblCreated", QStringLiteral("Exam created by"));
    lblChanged = NewLabel(page, "lblChanged", QStringLiteral("Last changed by"));

    // The form sits in the page before its rows come, so that the captions it makes belong to the page.
    auto* pageLayout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    pageLayout->addLayout(form);
    form->addRow(QStringLiteral("Name"), edtName);
    // Rows given a label object use a caption held in a member, which can be reworded later. Rows
    // given a string get a label that the form layout makes for itself.
    form->addRow(lblNumber, edtNumber);
    form->addRow(QStringLiteral("Description"), memDescription);
    form->addRow(QStringLiteral("Instructions"), memInstructions);
    form->addRow(QStringLiteral("Status"), cbxStatus);
    form->addRow(QStringLiteral("Sheet Type"), cbxSheet);
    form->addRow(lblClient, cbxClient);
    form->addRow(lblStyle, cbxStyle);
    form->addRow(pnlBNExamNo);
    form->addRow(chkScanCandidates);
    auto* topics = new QHBoxLayout;
    topics->addWidget(btnObjectives);
    topics->addWidget(btnCategories);
    topics->addStretch();
    form->addRow(topics);
    form->addRow(lblCreated);
    form->addRow(lblChanged);

    // The names are looked up by status value, so ExamStatusNames must have an entry for each
    // value from esInactive to esImported, in the order of the enumeration.
    for (int status = esInactive; status <= esImported; ++status) {
        cbxStatus->addItem(ExamStatusNames[std::size_t(status)]);
    }
    // Extended matching examinations are made elsewhere.
    for (int style = osNone; style <= osWritten; ++style) {
        if (style != osExtended) {
            // The style is stored as the entry's data because the skipped style shifts the later
            // positions: an entry after the gap sits one place lower than its value would suggest.
            // Read the data, never the index, to learn the style.
            cbxStyle->addItem(OSCEStyleNames[std::size_t(style)], style);
        }
    }
    // Connected only after the styles are in, because adding the first entry to an empty list
    // changes its index from -1 to 0 and would already run the handler. The signal also fires when
    // code changes the index, so loading an examination reaches these handlers as well.
    connect(cbxSheet, &QComboBox::currentIndexChanged, this, &TfrmExamEdit::SheetChanged);
    connect(cbxStyle, &QComboBox::currentIndexChanged, this, &TfrmExamEdit::StyleChanged);
    // Both buttons open the same editor; the flag is false for objectives and true for categories.
    connect(btnObjectives, &QPushButton::clicked, this, [this] { EditTopics(false); });
    connect(btnCategories, &QPushButton::clicked, this, [this] { EditTopics(true); });
}

// Questions and items each get a numbering style and a separator of up to ten characters.
void TfrmExamEdit::BuildStylesPage()
{
    QWidget* page = NewPage("tbsStyles", QStringLiteral("Styles"));
    lblQnNumbering = NewLabel(page, "lblQnNumbering", QStringLiteral("Question Number Style"));
    cbxQnNumbering = NewList(page, "cbxQnNumbering");
    edtQnSeparator = NewEdit(page, "edtQnSeparator", 10);
    lblItemNumbering = NewLabel(page, "lblItemNumbering", QStringLiteral("Item Number Style"));
    cbxItemNumbering = NewList(page, "cbxItemNumbering");
    edtItemSeparator = NewEdit(page, "edtItemSeparator", 10);
    // Both lists are filled in one loop, so a given index means the same numbering style in either
    // of them.
    for (const QString& name : NumberStyleNames) {
        cbxQnNumbering->addItem(name);
        cbxItemNumbering->addItem(name);
    }
    auto* form = new QFormLayout(page);
    form->addRow(lblQnNumbering, cbxQnNumbering);
    form->addRow(QStringLiteral("Separator"), edtQnSeparator);
    form->addRow(lblItemNumbering, cbxItemNumbering);
    form->addRow(QStringLiteral("Separator"), edtItemSeparator);
}

// Offers two ways to reach the examination result: by score, with the grade bands beneath, or by
// the number of stations passed, with the two station counts beneath. ResultMethodChanged is
// called after each click on a choice, once both buttons are in their new state.
void TfrmExamEdit::BuildScoringPage()
{
    QWidget* page = NewPage("tbsScores", QStringLiteral("Scoring"));
    lblMaxScore = NewLabel(page, "lblMaxScore", QStringLiteral("Exam Maximum Score"));
    edtMaxScore = NewScoreEdit(page, "edtMaxScore");
    edtLowWeight = NewScoreEdit(page, "edtLowWeight");
    edtHighWeight = NewScoreEdit(page, "edtHighWeight");
    rbTotal = new QRadioButton(QStringLiteral("Exam Result calculated on Exam Score"), page);
    rbTotal->setObjectName(QStringLiteral("rbTotal"));
    // Radio buttons with the same parent normally exclude each other. That is switched off for
    // both, and the click handlers below do the work instead.
    rbTotal->setAutoExclusive(false);
    // Checked before any handler is connected, so the page starts with the score method and
    // ResultMethodChanged does not run during the build.
    rbTotal->setChecked(true);
    rbCount = new QRadioButton(QStringLiteral("Exam Result calculated on Stations Passed"), page);
    rbCount->setObjectName(QStringLiteral("rbCount"));
    rbCount->setAutoExclusive(false);
    pnlTotal = new QWidget(page);
    pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
    // The edit is a child of the panel, so hiding the panel hides it while its text can still be
    // set and read.
    edtPassMarkValue = NewScoreEdit(pnlTotal, "edtPassMarkValue");
    auto* total = new QHBoxLayout(pnlTotal);
    total->addWidget(new QLabel(QStringLiteral("Pass Mark Value"), pnlTotal));
    total->addWidget(edtPassMarkValue);
    // The examination's pass mark comes from the grade bands; the value is kept but never shown.
    pnlTotal->hide();
    pnlCount = new QWidget(page);
    pnlCount->setObjectName(QStringLiteral("pnlCount"));
    lblSingleStations = NewLabel(pnlCount, "lblSingleStations", QStringLiteral("Number of Single Stations"));
    seSingleStations = NewSpin(pnlCount, "seSingleStations", 0, 99999, 1);
    lblDoubleStations = NewLabel(pnlCount, "lblDoubleStations", QStringLiteral("Number of Double Stations"));
    seDoubleStations = NewSpin(pnlCount, "seDoubleStations", 0, 99999, 1);
    auto* count = new QFormLayout(pnlCount);
    count->addRow(lblSingleStations, seSingleStations);
    count->addRow(lblDoubleStations, seDoubleStations);
    cbxPassMarkScore = NewList(page, "cbxPassMarkScore");
    // The order matters to code that works by index: 0 is the raw score and 1 the percentage.
    cbxPassMarkScore->addItems({QStringLiteral("Raw Score"), QStringLiteral("Percentage Score")});
    fraOSCEGrade = new TfraOSCEGrade(page);
    // The frame brings its own caption, which is blanked because the radio button above already
    // says what the bands are for.
    fraOSCEGrade->Label()->clear();
    ValidateGridWhenLeft(fraOSCEGrade);

    auto* weights = new QHBoxLayout;
    weights->addWidget(edtLowWeight);
    weights->addWidget(new QLabel(QStringLiteral("to"), page));
    weights->addWidget(edtHighWeight);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(lblMaxScore, edtMaxScore);
    form->addRow(QStringLiteral("Weighted Score Range"), weights);
    layout->addWidget(rbTotal);
    layout->addWidget(cbxPassMarkScore);
    layout->addWidget(pnlTotal);
    // The only widget here with a stretch factor, so the grade bands take the spare height and the
    // other rows keep their natural size.
    layout->addWidget(fraOSCEGrade, 1);
    layout->addWidget(rbCount);
    layout->addWidget(pnlCount);

    // The two choices sit apart, so each unchecks the other itself.
    connect(rbTotal, &QRadioButton::clicked, this, [this] {
        // Without auto-exclusion, clicking a checked button would uncheck it, so the clicked one
        // is set again and both can never end up cleared by a click. setChecked does not emit
        // clicked, so the two handlers cannot set each other off. Code that changes the method
        // with setChecked must therefore uncheck the other button and call ResultMethodChanged
        // itself.
        rbTotal->setChecked(true);
        rbCount->setChecked(false);
        ResultMethodChanged();
    });
    connect(rbCount, &QRadioButton::clicked, this, [this] {
        rbCount->setChecked(true);
        rbTotal->setChecked(false);
        ResultMethodChanged();
    });
}

// The default scores and the border settings stack on the left, and the grade grid takes the
// remaining width on the right.
void TfrmExamEdit::BuildStationsPage()
{
    QWidget* page = NewPage("tbsStations", QStringLiteral("Stations"));
    // The score boxes are children of the group, so disabling or hiding the group acts on all of
    // them together.
    grpStationScores = new QGroupBox(QStringLiteral("Default Station Scores"), page);
    grpStationScores->setObjectName(QStringLiteral("grpStationScores"));
    edtStnMaxScore = NewScoreEdit(grpStationScores, "edtStnMaxScore");
    edtStnWeighted = NewScoreEdit(grpStationScores, "edtStnWeighted");
    edtStnBonusScore = NewScoreEdit(grpStationScores, "edtStnBonusScore");
    lblStnPredictedMark = NewLabel(grpStationScores, "lblStnPredictedMark", QStringLiteral("Predicted Mark"));
    edtStnPredictedMark = NewScoreEdit(grpStationScores, "edtStnPredictedMark");
    lblStnPassMark = NewLabel(grpStationScores, "lblStnPassMark", QStringLiteral("Pass Mark"));
    edtStnPassMark = NewScoreEdit(grpStationScores, "edtStnPassMark");
    chkUsesGrade = new QCheckBox(QStringLiteral("Pass Mark Uses Grade"), grpStationScores);
    chkUsesGrade->setObjectName(QStringLiteral("chkUsesGrade"));
    auto* form = new QFormLayout(grpStationScores);
    form->addRow(QStringLiteral("Maximum Score"), edtStnMaxScore);
    form->addRow(QStringLiteral("Weighted Score"), edtStnWeighted);
    form->addRow(QStringLiteral("Bonus Marks"), edtStnBonusScore);
    form->addRow(lblStnPredictedMark, edtStnPredictedMark);
    form->addRow(lblStnPassMark, edtStnPassMark);
    form->addRow(chkUsesGrade);
    fraStationBorder = new TfraStationBorder(page);
    fraStationGrades = new TfraStationGrades(page);
    ValidateGridWhenLeft(fraStationGrades);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(grpStationScores);
    left->addWidget(fraStationBorder);
    // The stretch takes the spare height, so the group and the border frame stay at the top
    // instead of spreading apart.
    left->addStretch();
    layout->addLayout(left);
    layout->addWidget(fraStationGrades, 1);
}

// Follows the layout of the stations page, except that the default scores come as a ready-made
// frame.
void TfrmExamEdit::BuildQuestionsPage()
{
    QWidget* page = NewPage("tbsQuestions", QStringLiteral("Questions"));
    fraQuestionBorder = new TfraQuestionBorder(page);
    fraQuestionGrades = new TfraQuestionGrades(page);
    fraQuestionScores = new TfraQuestionScores(page);
    // Of the three frames only the grades go through the grid check here.
    ValidateGridWhenLeft(fraQuestionGrades);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(fraQuestionScores);
    left->addWidget(fraQuestionBorder);
    left->addStretch();
    layout->addLayout(left);
    layout->addWidget(fraQuestionGrades, 1);
}

// Three ready-made frames side by side; the box keeps its natural width while the scores and the
// group share the rest equally.
void TfrmExamEdit::BuildResponsesPage()
{
    QWidget* page = NewPage("tbsResponses", QStringLiteral("Responses"));
    fraResponseBox = new TfraResponseBox(page);
    fraResponseScores = new TfraResponseScore(page);
    fraResponseScores->setObjectName(QStringLiteral("fraResponseScores"));
    fraResponseGroup = new TfraResponseGroup(page);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(fraResponseBox);
    layout->addWidget(fraResponseScores, 1);
    layout->addWidget(fraResponseGroup, 1);
}

// The start window sits in a panel of its own above the durations and the first question number.
// The stretch at the end keeps both blocks at the top of the page.
void TfrmExamEdit::BuildDeliveryPage()
{
    QWidget* page = NewPage("tbsDelivery", QStringLiteral("Delivery"));
    pnlDateTime = new QWidget(page);
    pnlDateTime->setObjectName(QStringLiteral("pnlDateTime"));
    // Reads pnlDateTime when it is called, so the panel must be assigned before the first date is
    // made. The same holds for newTime.
    const auto newDate = [this](const char* name) {
        auto* date = new QDateEdit(pnlDateTime);
        date->setObjectName(QString::fromLatin1(name));
        date->setCalendarPopup(true);
        return date;
    };
    const auto newTime = [this](const char* name) {
        auto* time = new QTimeEdit(pnlDateTime);
        time->setObjectName(QString::fromLatin1(name));
        // A 24-hour clock without seconds, to match the "hrs:mins" captions beside the boxes.
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        return time;
    };
    dtpFirstDate = newDate("dtpFirstDate");
    dtpLastDate = newDate("dtpLastDate");
    dtpFirstTime = newTime("dtpFirstTime");
    dtpLastTime = newTime("dtpLastTime");
    auto* dates = new QGridLayout(pnlDateTime);
    dates->addWidget(new QLabel(QStringLiteral("Earliest Start Date"), pnlDateTime), 0, 0);
    dates->addWidget(dtpFirstDate, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Time"), pnlDateTime), 0, 2);
    dates->addWidget(dtpFirstTime, 0, 3);
    dates->addWidget(new QLabel(QStringLiteral("hrs:mins"), pnlDateTime), 0, 4);
    dates->addWidget(new QLabel(QStringLiteral("Latest Start Date"), pnlDateTime), 1, 0);
    dates->addWidget(dtpLastDate, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Time"), pnlDateTime), 1, 2);
    dates->addWidget(dtpLastTime, 1, 3);
    dates->addWidget(new QLabel(QStringLiteral("hrs:mins"), pnlDateTime), 1, 4);

    lblExamDuration = NewLabel(page, "lblExamDuration", QStringLiteral("Examination Duration"));
    // In minutes: from 0 up to 1440, which is 24 hours, in steps of a quarter of an hour.
    speExamDuration = NewSpin(page, "speExamDuration", 0, 1440, 15);
    lblQuestionDuration = NewLabel(page, "lblQuestionDuration", QStringLiteral("Question Duration"));
    speQuestionDuration = NewSpin(page, "speQuestionDuration", 0, 120, 5);
    lblFirstQn = NewLabel(page, "lblFirstQn", QStringLiteral("First Question Number"));
    edtFirstQn = NewSpin(page, "edtFirstQn", 0, 0, 1);
    chkFeedback = new QCheckBox(QStringLiteral("Give Feedback"), page);
    chkFeedback->setObjectName(QStringLiteral("chkFeedback"));
    // Feedback is given through the reports; the flag is kept but not offered.
    chkFeedback->hide();
    chkFeedback->setEnabled(false);

    // Puts "mins" directly after the spin box; the stretch stops the box from filling the whole
    // row. The row has no parent when it is returned, and the form takes it over in addRow.
    const auto minutes = [page](QWidget* spin) {
        auto* row = new QHBoxLayout;
        row->addWidget(spin);
        row->addWidget(new QLabel(QStringLiteral("mins"), page));
        row->addStretch();
        return row;
    };
    // This form can be filled before it joins the page, because every row brings a control or
    // label that already has a parent and no caption is passed as a string.
    auto* form = new QFormLayout;
    form->addRow(lblExamDuration, minutes(speExamDuration));
    form->addRow(lblQuestionDuration, minutes(speQuestionDuration));
    form->addRow(lblFirstQn, edtFirstQn);
    form->addRow(chkFeedback);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pnlDateTime);
    layout->addLayout(form);
    layout->addStretch();
}
