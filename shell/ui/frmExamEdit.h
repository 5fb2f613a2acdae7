#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ModelDefs.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QWidget;
class TOSCE;
class TRTSpinEdit;
class TfraButtons;
class TfraOSCEGrade;
class TfraQuestionBorder;
class TfraQuestionGrades;
class TfraQuestionScores;
class TfraResponseBox;
class TfraResponseGroup;
class TfraResponseScore;
class TfraStationBorder;
class TfraStationGrades;
struct TExamEditState;

// Every setting of one examination on seven pages: description, status and types, numbering, scoring and grade
// bands, the station, question and response defaults (through the score, grade and border frames) and delivery.
// It edits the examination it is given and writes nothing on OK (the caller saves), except through "Save as
// Template" and "Defaults", which write at once. Opened on a new examination, an existing one (read-only unless
// unlocked) or the template (number 0).
class TfrmExamEdit final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExamEdit)

public:
    explicit TfrmExamEdit(QWidget* parent = nullptr);
    ~TfrmExamEdit() override;

    // Not owned; set before the dialog is shown.
    TOSCE* Exam() const;
    void SetExam(TOSCE* exam);
    // The examination has no row yet.
    bool NewExam() const;
    void SetNewExam(bool value);
    bool ExamTemplate() const;
    void SetExamTemplate(bool value);
    // The style of the selected entry; osNone when none is selected.
    TOSCEStyle SelectedStyle() const;

    // The controls take the examination's values.
    void Load();
    // The examination takes the controls' values once the checks pass; false (nothing stored) when a check kept
    // the dialog open or cancelled it.
    bool Store();
    // Read-only: OK hidden, Cancel becomes "&Close", the pickers and border previews read-only.
    void SetFormReadOnly(bool value) override;
    QString GetHashSuffix(QWidget* control) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildDescriptionPage();
    void BuildStylesPage();
    void BuildScoringPage();
    void BuildStationsPage();
    void BuildQuestionsPage();
    void BuildResponsesPage();
    void BuildDeliveryPage();
    void SetCaptions();
    // Moves the values between the record and the controls; the frames edit the record's lists in place.
    void ToControls();
    void FromControls();
    void PointFramesAtState();

    void SheetChanged();
    void StyleChanged();
    void ResultMethodChanged();
    void OKClicked();
    void SaveAsTemplateClicked();
    void DefaultsClicked();
    void EditTopics(bool categories);
    QWidget* NewPage(const char* name, const QString& caption);

    TOSCE* fExam = nullptr;
    bool fNewExam = false;
    bool fExamTemplate = false;
    std::unique_ptr<TExamEditState> FState;

    QTabWidget* pgcMain;
    // Description
    QLineEdit* edtName = nullptr;
    QLabel* lblNumber = nullptr;
    QLineEdit* edtNumber = nullptr;
    QPlainTextEdit* memDescription = nullptr;
    QPlainTextEdit* memInstructions = nullptr;
    QComboBox* cbxStatus = nullptr;
    QComboBox* cbxSheet = nullptr;
    QLabel* lblClient = nullptr;
    QComboBox* cbxClient = nullptr;
    QLabel* lblStyle = nullptr;
    QComboBox* cbxStyle = nullptr;
    QWidget* pnlBNExamNo = nullptr;
    QLineEdit* edBNExamNo = nullptr;
    QCheckBox* chkScanCandidates = nullptr;
    QPushButton* btnObjectives = nullptr;
    QPushButton* btnCategories = nullptr;
    QLabel* lblCreated = nullptr;
    QLabel* lblChanged = nullptr;
    // Styles
    QLabel* lblQnNumbering = nullptr;
    QComboBox* cbxQnNumbering = nullptr;
    QLineEdit* edtQnSeparator = nullptr;
    QLabel* lblItemNumbering = nullptr;
    QComboBox* cbxItemNumbering = nullptr;
    QLineEdit* edtItemSeparator = nullptr;
    // Scoring
    QLabel* lblMaxScore = nullptr;
    QLineEdit* edtMaxScore = nullptr;
    QLineEdit* edtLowWeight = nullptr;
    QLineEdit* edtHighWeight = nullptr;
    QRadioButton* rbTotal = nullptr;
    QRadioButton* rbCount = nullptr;
    QWidget* pnlTotal = nullptr;
    QLineEdit* edtPassMarkValue = nullptr;
    QWidget* pnlCount = nullptr;
    QLabel* lblSingleStations = nullptr;
    TRTSpinEdit* seSingleStations = nullptr;
    QLabel* lblDoubleStations = nullptr;
    TRTSpinEdit* seDoubleStations = nullptr;
    QComboBox* cbxPassMarkScore = nullptr;
    TfraOSCEGrade* fraOSCEGrade = nullptr;
    // Stations
    QGroupBox* grpStationScores = nullptr;
    QLineEdit* edtStnMaxScore = nullptr;
    QLineEdit* edtStnWeighted = nullptr;
    QLineEdit* edtStnBonusScore = nullptr;
    QLabel* lblStnPredictedMark = nullptr;
    QLineEdit* edtStnPredictedMark = nullptr;
    QLabel* lblStnPassMark = nullptr;
    QLineEdit* edtStnPassMark = nullptr;
    QCheckBox* chkUsesGrade = nullptr;
    TfraStationBorder* fraStationBorder = nullptr;
    TfraStationGrades* fraStationGrades = nullptr;
    // Questions
    TfraQuestionBorder* fraQuestionBorder = nullptr;
    TfraQuestionGrades* fraQuestionGrades = nullptr;
    TfraQuestionScores* fraQuestionScores = nullptr;
    // Responses
    TfraResponseBox* fraResponseBox = nullptr;
    TfraResponseScore* fraResponseScores = nullptr;
    TfraResponseGroup* fraResponseGroup = nullptr;
    // Delivery
    QWidget* pnlDateTime = nullptr;
    QDateEdit* dtpFirstDate = nullptr;
    QDateEdit* dtpLastDate = nullptr;
    QTimeEdit* dtpFirstTime = nullptr;
    QTimeEdit* dtpLastTime = nullptr;
    QLabel* lblExamDuration = nullptr;
    TRTSpinEdit* speExamDuration = nullptr;
    QLabel* lblQuestionDuration = nullptr;
    TRTSpinEdit* speQuestionDuration = nullptr;
    QLabel* lblFirstQn = nullptr;
    TRTSpinEdit* edtFirstQn = nullptr;
    QCheckBox* chkFeedback = nullptr;
    // Below the pages
    QPushButton* btnSaveAsTemplate;
    QPushButton* btnDefaults;
    TfraButtons* fraButtons;
};
