#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QFont>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ExamSettings.h"
#include "model/ModelDefs.h"
#include "shell/OptionPages.h"

class IScanOptionPages;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TOSCE;
class TfraButtons;
class TfrmOSCEMain;
struct TOptionsState;

// The dialog's own choosers and the data-link editor; tests replace them so that no modal window waits.
struct TOptionsPickers
{
    // A folder, starting in the one given; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder)> Folder;
    // The logo file, starting at the one given; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& fileName, const QString& filter)> Logo;
    // A scalable font, starting with the one given; none when cancelled.
    std::function<std::optional<QFont>(QWidget* parent, const QFont& font)> Font;
    // A colour, starting with the one given; an invalid colour when cancelled.
    std::function<QColor(QWidget* parent, const QColor& colour)> Colour;
    // Edits a data-link file and returns when its editor closes: whether the file was written.
    std::function<bool(QWidget* parent, const QString& fileName)> DataLink;
};

// The options of the application, the machine, the user and one examination in one modal dialog: a tree of pages
// beside the pages themselves, the reader, port and scan-error pages of the scanning windows embedded, "Defaults"
// from the examination template and the two data-link editors. In template mode it shows only the examination
// pages over the template's settings, which the session holds meanwhile. OK copies every value into the session,
// confirms the scanning pages and saves; Cancel leaves the session as it was.
class TfrmOptions final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOptions)

public:
    explicit TfrmOptions(QWidget* parent = nullptr);
    ~TfrmOptions() override;

    bool EditTemplate() const;
    void SetEditTemplate(bool value);
    // The examination shown (not owned); none when no examination is current.
    TOSCE* OSCE() const;
    void SetOSCE(TOSCE* osce);
    TDatabaseType OldDataType() const;
    void SetOldDataType(TDatabaseType value);
    QString OldDatabase() const;
    void SetOldDatabase(const QString& value);
    // Set on OK: the server database and the folder the dialog was opened with.
    TDatabaseType NewDataType() const;
    QString NewDatabase() const;
    // The examination database's data-link file was opened for editing: the caller reconnects.
    bool BrowsePressed() const;
    TOptionPage ActivePage() const;
    // Shows the page and selects its node.
    void SetActivePage(TOptionPage page);
    TExamTemplateOption ActiveTemplateOption() const;
    // Whether the page is in the tree.
    bool IsPageListed(TOptionPage page) const;
    // The main window told while a data-link editor is open (not owned; none in tests).
    void SetMainWindow(TfrmOSCEMain* mainWindow);
    TOptionsPickers& Pickers();

    QString GetHashSuffix(QWidget* control) const override;
    void AcceptDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildFoldersPage();
    void BuildSecurityPage();
    void BuildExamsPage();
    void BuildQuestionsPage();
    void BuildStatisticsPage();
    void BuildFontsPage();
    void BuildNamesPage();
    void BuildHeaderPage();
    void BuildCoverPage();
    void BuildExaminersPage();
    void BuildScanningPages();
    void BuildGeneralPage();
    QWidget* AddPage(TOptionPage page);
    void ConnectExamControls();

    void SetCaptions();
    void LoadControls(TExamTemplateOptions groups);
    void ShowState(TExamTemplateOptions groups);
    void ReadControls(TOptionsState& state) const;
    bool ConfirmScanningPages();
    void BuildOptionsTree();
    void ShowFont(int index);
    void EditFont(int index);
    void UpdateDefaults();
    void ApplyExaminerRule();
    void DefaultsClicked();
    void BrowseFolder(QLineEdit* edit, const QString& caption);
    void BrowseLogo();
    void ChooseDesignerColour();
    void ShowDesignerColour();
    void CompressToggled(bool checked);
    void ShowShading();
    void ConfigureDataLink(bool examDatabase);
    void NodeSelected(QTreeWidgetItem* node);
    TOptionPageFacts Facts() const;

    std::unique_ptr<TOptionsState> FState;
    TOptionsPickers FPickers;
    bool FEditTemplate = false;
    TOSCE* FOSCE = nullptr;
    TDatabaseType FOldDataType = dtMSDE;
    QString FOldDatabase;
    TDatabaseType FNewDataType = dtMSDE;
    QString FNewDatabase;
    bool FBrowsePressed = false;
    TfrmOSCEMain* FMainWindow = nullptr;
    std::unique_ptr<IScanOptionPages> FScanPages;
    std::optional<TOptionPage> fFocusPage;

    QTreeWidget* tvOptions = nullptr;
    QStackedWidget* pgcConfigure = nullptr;
    QPushButton* btnDefaults = nullptr;
    TfraButtons* fraButtons = nullptr;
    std::array<QWidget*, OptionPageCount> FPages {};
    // The controls, named as the dialog names them; tests find them by these names.
    QLineEdit* edImportDir = nullptr;
    QLineEdit* edExportDir = nullptr;
    QPushButton* btnImportDir = nullptr;
    QPushButton* btnExportDir = nullptr;
    QPushButton* btnConfigureDatabase = nullptr;
    QPushButton* btnConfigureBank = nullptr;
    QCheckBox* cbLogon = nullptr;
    QCheckBox* cbAudit = nullptr;
    QPushButton* btnViewLog = nullptr;
    QCheckBox* cbShowScanSummary = nullptr;
    QCheckBox* cbCompress = nullptr;
    QDoubleSpinBox* seCompressSize = nullptr;
    QComboBox* cbCompressAction = nullptr;
    QWidget* pnlCompress = nullptr;
    QGroupBox* gbExams = nullptr;
    QCheckBox* cbShowStyles = nullptr;
    QCheckBox* cbShowDeleted = nullptr;
    QCheckBox* cbAutoExamMaxScore = nullptr;
    QCheckBox* cbEnhancedScoring = nullptr;
    QCheckBox* cbAllowGradeChange = nullptr;
    QPushButton* btnDesignerColour = nullptr;
    QSlider* tbShading = nullptr;
    QLabel* pnlShading = nullptr;
    QGroupBox* gbQuestions = nullptr;
    QCheckBox* cbKeepTogether = nullptr;
    QCheckBox* cbStripSpaces = nullptr;
    QDoubleSpinBox* seQuestionIndent = nullptr;
    QDoubleSpinBox* seResponseIndent = nullptr;
    QCheckBox* cbPointMeasure = nullptr;
    std::array<QLineEdit*, 4> edFonts {};
    std::array<QPushButton*, 4> btnFonts {};
    std::array<QLineEdit*, 10> edNames {};
    std::array<QLineEdit*, 7> edHeaderLabels {};
    QLineEdit* edLogoFile = nullptr;
    QPushButton* btnLogoFile = nullptr;
    QLineEdit* edAdditionalText = nullptr;
    QCheckBox* cbReadExaminerNo = nullptr;
    QGroupBox* gbScoring = nullptr;
    QGroupBox* gbExaminer = nullptr;
    QRadioButton* rbSingleExaminer = nullptr;
    QRadioButton* rbMultipleExaminers = nullptr;
    QComboBox* cbExaminerAction = nullptr;
    QGroupBox* gbRolePlayer = nullptr;
    QRadioButton* rbSingleRolePlayer = nullptr;
    QRadioButton* rbMultipleRolePlayers = nullptr;
    QComboBox* cbRolePlayerAction = nullptr;
    QGroupBox* gbExaminerRolePlayer = nullptr;
    QComboBox* cbExaminerRolePlayerAction = nullptr;
    QGroupBox* gbPort = nullptr;
    QGroupBox* gbScanner = nullptr;
    QGroupBox* gbErrorHandling = nullptr;
    QCheckBox* cbLegacyDesigner = nullptr;
};
