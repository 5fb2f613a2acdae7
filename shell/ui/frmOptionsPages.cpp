// The pages of the options dialog and their controls.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "shell/OptionMappings.h"
#include "shell/ui/frmOptions.h"

namespace
{
    // Returns the control it names, with its own type, so that creating, naming and assigning fit
    // in one expression. The names matter beyond display, as tests look controls up by them.
    template <class T> T* Named(T* control, const char* name)
    {
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }

    // Expects the page to have a layout already, which AddPage provides. The group comes back
    // without a layout of its own; the caller installs one.
    QGroupBox* Group(QWidget* page, const QString& caption, const char* name)
    {
        auto* group = Named(new QGroupBox(caption, page), name);
        page->layout()->addWidget(group);
        return group;
    }

    QPushButton* Button(QWidget* parent, const QString& caption, const char* name)
    {
        auto* button = Named(new QPushButton(caption, parent), name);
        // In a dialog Qt lets Enter press an auto-default button. Without this line, Enter in a
        // folder box could open the chooser beside it.
        button->setAutoDefault(false);
        return button;
    }

    // Limits input to 0 up to the maximum and rounds to the given decimals. A value set from the
    // record is fitted the same way: with one decimal, 2.34 becomes 2.3, and -1 becomes 0.
    // ReadControls then gets the fitted number.
    QDoubleSpinBox* NumberBox(QWidget* parent, const char* name, double maximum, double step, int decimals)
    {
        auto* box = Named(new QDoubleSpinBox(parent), name);
        box->setRange(0, maximum);
        box->setSingleStep(step);
        box->setDecimals(decimals);
        return box;
    }

    // A row of a label, an edit and a "Browse" or "Define" button.
    void EditRow(QGridLayout* grid, int row, const QString& caption, QLineEdit* edit, QPushButton* button)
    {
        auto* label = new QLabel(caption, edit->parentWidget());
        // The buddy link lets a shortcut mark in the caption move the focus to the edit.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // Rows without a button pass null and leave the third column empty.
        if (button != nullptr) {
            grid->addWidget(button, row, 2);
        }
    }

    // Pushes the page's contents to the top by letting empty space take the remaining height. It
    // has to be the last step for a page, since a widget added afterwards would end up below the
    // gap. The cast relies on AddPage having installed a QVBoxLayout.
    void EndPage(QWidget* page)
    {
        static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    }

    // A page of term boxes, one row per caption; the boxes are named by the pattern and their row.
    template <std::size_t N>
    void LabelEdits(QWidget* page,
                    const QString& caption,
                    const std::array<QString, N>& captions,
                    const QString& namePattern,
                    std::array<QLineEdit*, N>& edits)
    {
        // N is deduced from the edits array, because a braced list of captions gives the compiler
        // nothing to deduce from. Too many captions do not compile, while too few would leave
        // empty labels at the end, so both must be kept at the same length.
        auto* group = new QGroupBox(caption, page);
        page->layout()->addWidget(group);
        auto* grid = new QGridLayout(group);
        for (std::size_t index = 0; index < N; ++index) {
            auto* edit = new QLineEdit(group);
            // The row number starts at 0: the pattern "edName%1" names the first box edName0 and
            // the tenth edName9.
            edit->setObjectName(namePattern.arg(index));
            // The slot number is also the index ShowState and ReadControls use in the record, so
            // the order of the captions decides which stored term a row edits.
            edits.at(index) = edit;
            EditRow(grid, static_cast<int>(index), captions.at(index), edit, nullptr);
        }
        EndPage(page);
    }
} // namespace

// Creates an empty page with a vertical layout, which the group helper and EndPage depend on. The
// page is entered in FPages under its own value, so pages may be built in any order, but each
// needs its slot filled before SetActivePage or NodeSelected can show it.
QWidget* TfrmOptions::AddPage(TOptionPage page)
{
    auto* widget = new QWidget(pgcConfigure);
    widget->setObjectName(OptionPageName(page));
    // Passing the widget to the constructor installs the layout and hands over its ownership, so
    // the pointer need not be kept.
    new QVBoxLayout(widget);
    pgcConfigure->addWidget(widget);
    FPages.at(static_cast<std::size_t>(page)) = widget;
    return widget;
}

// Runs first among the builders, which makes this page the one a fresh stack shows. Each button
// hands its own edit to BrowseFolder, which uses the text as the starting folder and writes the
// choice back.
void TfrmOptions::BuildFoldersPage()
{
    QWidget* page = AddPage(opgFolders);
    QGroupBox* group = Group(page, QStringLiteral("Vantrel Folders"), "gbFolders");
    auto* grid = new QGridLayout(group);
    edImportDir = Named(new QLineEdit(group), "edImportDir");
    btnImportDir = Button(group, QStringLiteral("Browse"), "btnImportDir");
    edExportDir = Named(new QLineEdit(group), "edExportDir");
    btnExportDir = Button(group, QStringLiteral("Browse"), "btnExportDir");
    EditRow(grid, 0, QStringLiteral("Import File Folder"), edImportDir, btnImportDir);
    EditRow(grid, 1, QStringLiteral("Export File Folder"), edExportDir, btnExportDir);
    connect(btnImportDir, &QPushButton::clicked, this, [this] {
        BrowseFolder(edImportDir, QStringLiteral("Import File Folder"));
    });
    connect(btnExportDir, &QPushButton::clicked, this, [this] {
        BrowseFolder(edExportDir, QStringLiteral("Export File Folder"));
    });
    EndPage(page);
}

void TfrmOptions::BuildSecurityPage()
{
    QWidget* page = AddPage(opgSecurity);
    auto* databases = new QHBoxLayout;
    // The cast is needed because addLayout belongs to the box layouts and not to the QLayout type
    // that layout() returns.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(databases);
    auto* examDatabase = Named(new QGroupBox(QStringLiteral(" Vantrel Database "), page), "gbDatabase");
    btnConfigureDatabase = Button(examDatabase, QStringLiteral("Configure"), "btnConfigureDatabase");
    (new QVBoxLayout(examDatabase))->addWidget(btnConfigureDatabase);
    auto* bankDatabase = Named(new QGroupBox(QStringLiteral("Brenholt Database"), page), "gbBankDatabase");
    btnConfigureBank = Button(bankDatabase, QStringLiteral("Configure"), "btnConfigureBank");
    (new QVBoxLayout(bankDatabase))->addWidget(btnConfigureBank);
    databases->addWidget(examDatabase);
    databases->addWidget(bankDatabase);
    // True selects the examination database's link file, the one whose rewriting sets
    // FBrowsePressed; false selects the bank's file, which has no such effect.
    connect(btnConfigureDatabase, &QPushButton::clicked, this, [this] { ConfigureDataLink(true); });
    connect(btnConfigureBank, &QPushButton::clicked, this, [this] { ConfigureDataLink(false); });

    QGroupBox* options = Group(page, QStringLiteral("Options"), "gbOptions");
    auto* grid = new QGridLayout(options);
    cbLogon = Named(new QCheckBox(QStringLiteral("Users must &Log on and enter a password"), options), "cbLogon");
    cbAudit = Named(new QCheckBox(QStringLiteral("Keep an &Audit log"), options), "cbAudit");
    btnViewLog = Button(options, QStringLiteral("&View Log"), "btnViewLog");
    cbShowScanSummary =
        Named(new QCheckBox(QStringLiteral("Show summary of scanning options before scanning"), options),
              "cbShowScanSummary");
    grid->addWidget(cbLogon, 0, 0, 1, 2);
    grid->addWidget(cbAudit, 1, 0);
    grid->addWidget(btnViewLog, 1, 1);
    grid->addWidget(cbShowScanSummary, 2, 0, 1, 2);
    // Connected to toggled, so the button follows the box both when the user clicks it and when
    // ShowState changes it.
    connect(cbAudit, &QCheckBox::toggled, btnViewLog, &QPushButton::setEnabled);

    QGroupBox* pictures = Group(page, QStringLiteral("Pictures"), "gbPictures");
    auto* picturesLayout = new QVBoxLayout(pictures);
    cbCompress = Named(new QCheckBox(QStringLiteral("Validate and Compress Pictures"), pictures), "cbCompress");
    // The size and action controls share this panel so that one setEnabled call switches them
    // together. Its margins are zero to keep them in line with the check box above.
    pnlCompress = Named(new QWidget(pictures), "pnlCompress");
    auto* compressLayout = new QGridLayout(pnlCompress);
    compressLayout->setContentsMargins(0, 0, 0, 0);
    seCompressSize = NumberBox(pnlCompress, "seCompressSize", 999.0, 0.1, 1);
    cbCompressAction = Named(new QComboBox(pnlCompress), "cbCompressAction");
    // The position in this list is what the record keeps as the action index: 0 compresses without
    // asking, 1 asks, 2 refuses the picture. Reordering the entries would change the meaning of
    // values already stored.
    cbCompressAction->addItems({QStringLiteral("Compress and save picture without asking"),
                                QStringLiteral("Ask to save compressed picture"),
                                QStringLiteral("Do not allow picture to be saved")});
    compressLayout->addWidget(new QLabel(QStringLiteral("If larger than"), pnlCompress), 0, 0);
    compressLayout->addWidget(seCompressSize, 0, 1);
    compressLayout->addWidget(new QLabel(QStringLiteral("MB"), pnlCompress), 0, 2);
    compressLayout->addWidget(cbCompressAction, 1, 0, 1, 3);
    picturesLayout->addWidget(cbCompress);
    picturesLayout->addWidget(pnlCompress);
    // The toggled signal also arrives while ShowState is filling the page, which is why ShowState
    // selects the stored action after it has set the tick.
    connect(cbCompress, &QCheckBox::toggled, this, &TfrmOptions::CompressToggled);
    EndPage(page);
}

// The group title and the first three check boxes, along with enhanced scoring, get their texts
// from SetCaptions, because the wording depends on the terms set for the examination. They are
// blank until the dialog is shown.
void TfrmOptions::BuildExamsPage()
{
    QWidget* page = AddPage(opgExams);
    gbExams = Group(page, QString(), "gbExams");
    auto* examsLayout = new QVBoxLayout(gbExams);
    cbShowStyles = Named(new QCheckBox(gbExams), "cbShowStyles");
    cbShowDeleted = Named(new QCheckBox(gbExams), "cbShowDeleted");
    cbAutoExamMaxScore = Named(new QCheckBox(gbExams), "cbAutoExamMaxScore");
    cbEnhancedScoring = Named(new QCheckBox(gbExams), "cbEnhancedScoring");
    // Two blanks before "already", as the caption has always read.
    cbAllowGradeChange = Named(
        new QCheckBox(QStringLiteral("Changing \"Mark as Overall Grade\" affects  already scanned data"), gbExams),
        "cbAllowGradeChange");
    // The order of this list is the order on the page, from top to bottom.
    for (QCheckBox* box : {cbShowStyles, cbShowDeleted, cbAutoExamMaxScore, cbEnhancedScoring, cbAllowGradeChange}) {
        examsLayout->addWidget(box);
    }

    QGroupBox* display = Group(page, QStringLiteral("Display"), "gbDisplay");
    auto* displayLayout = new QHBoxLayout(display);
    // Has no caption because the button itself is the colour sample: ShowDesignerColour paints its
    // background, and a click opens the colour chooser.
    btnDesignerColour = Button(display, QString(), "btnDesignerColour");
    btnDesignerColour->setFixedWidth(60);
    displayLayout->addWidget(new QLabel(QStringLiteral("Sheet Editor Background Colour"), display));
    displayLayout->addWidget(btnDesignerColour);
    displayLayout->addStretch(1);
    connect(btnDesignerColour, &QPushButton::clicked, this, &TfrmOptions::ChooseDesignerColour);

    QGroupBox* printing = Group(page, QStringLiteral("Printing"), "gbPrinting");
    auto* printingLayout = new QGridLayout(printing);
    tbShading = Named(new QSlider(Qt::Horizontal, printing), "tbShading");
    // Position 0 lies at the end labelled "Black" and ShadingMaximum at the end labelled "None".
    // The record keeps the position itself; ShadingColour turns it into a colour for the sample.
    tbShading->setRange(0, ShadingMaximum);
    tbShading->setTickInterval(16);
    tbShading->setTickPosition(QSlider::TicksBelow);
    pnlShading = Named(new QLabel(printing), "pnlShading");
    pnlShading->setFixedSize(40, 20);
    pnlShading->setAutoFillBackground(true);
    printingLayout->addWidget(new QLabel(QStringLiteral("Overprint Shading Colour"), printing), 0, 0, 1, 3);
    printingLayout->addWidget(new QLabel(QStringLiteral("Black"), printing), 1, 0);
    printingLayout->addWidget(tbShading, 1, 1);
    printingLayout->addWidget(new QLabel(QStringLiteral("None"), printing), 1, 2);
    printingLayout->addWidget(pnlShading, 1, 3);
    // The signal's number is dropped, as ShowShading reads the slider itself. That lets ShowState
    // call the same method without an argument.
    connect(tbShading, &QSlider::valueChanged, this, &TfrmOptions::ShowShading);
    EndPage(page);
}

void TfrmOptions::BuildQuestionsPage()
{
    QWidget* page = AddPage(opgQuestions);
    gbQuestions = Group(page, QString(), "gbQuestions");
    auto* form = new QFormLayout(gbQuestions);
    cbKeepTogether = Named(new QCheckBox(gbQuestions), "cbKeepTogether");
    cbStripSpaces =
        Named(new QCheckBox(QStringLiteral("Strip spaces and blank lines from the end of text"), gbQuestions),
              "cbStripSpaces");
    // Two decimals allow finer values than the arrows step: from 1.25 one click leads to 1.35,
    // while 1.27 can be typed.
    seQuestionIndent = NumberBox(gbQuestions, "seQuestionIndent", 99.0, 0.1, 2);
    seResponseIndent = NumberBox(gbQuestions, "seResponseIndent", 99.0, 0.1, 2);
    for (QDoubleSpinBox* box : {seQuestionIndent, seResponseIndent}) {
        // The unit is display only. A box showing "1.25 cm" still returns 1.25 from value(), so
        // ReadControls has nothing to strip.
        box->setSuffix(QStringLiteral(" cm"));
    }
    form->addRow(cbKeepTogether);
    form->addRow(cbStripSpaces);
    form->addRow(QStringLiteral("Question Indent"), seQuestionIndent);
    form->addRow(QStringLiteral("Question Response Indent"), seResponseIndent);
    EndPage(page);
}

// The single check box sits straight on the page without a group. ShowState fills it on a full
// load, not as part of a template group.
void TfrmOptions::BuildStatisticsPage()
{
    QWidget* page = AddPage(opgStatistics);
    cbPointMeasure = Named(
        new QCheckBox(QStringLiteral("Use point-measure correlations (omit the measured score from total)"), page),
        "cbPointMeasure");
    page->layout()->addWidget(cbPointMeasure);
    EndPage(page);
}

void TfrmOptions::BuildFontsPage()
{
    QWidget* page = AddPage(opgFonts);
    QGroupBox* group = Group(page, QStringLiteral("Fonts"), "gbFonts");
    auto* grid = new QGridLayout(group);
    // The order must match the fonts in the record, because the row number is used for both: the
    // second row, "Read Area", shows and edits Fonts[1] through edFonts[1] and btnFonts[1].
    const std::array<QString, 4> captions {QStringLiteral("Text"),
                                           QStringLiteral("Read Area"),
                                           QStringLiteral("Station Header"),
                                           QStringLiteral("Cover Sheet")};
    for (std::size_t index = 0; index < captions.size(); ++index) {
        QLineEdit* box = new QLineEdit(group);
        box->setObjectName(QStringLiteral("edFont%1").arg(index));
        // The text is a description written by ShowFont and is not parsed back, so typing is
        // disabled; a font changes through the "Define" button.
        box->setReadOnly(true);
        QPushButton* define = Button(group, QStringLiteral("Define"), "");
        // Gives the button its numbered name, which the helper cannot do as it takes a fixed one.
        // The second row's button becomes btnFont1.
        define->setObjectName(QStringLiteral("btnFont%1").arg(index));
        edFonts.at(index) = box;
        btnFonts.at(index) = define;
        EditRow(grid, static_cast<int>(index), captions.at(index), box, define);
        // The row number is captured by value, since the loop variable is gone by the time the
        // button is clicked.
        connect(define, &QPushButton::clicked, this, [this, index] { EditFont(static_cast<int>(index)); });
    }
    EndPage(page);
}

// Ten captions for the ten boxes of edNames. Row 0, "Exam", is edName0 and Names[0] in the record;
// row 9, "Predicted Mark", is edName9 and Names[9]. Inserting a caption in the middle would attach
// the stored terms after it to the wrong rows.
void TfrmOptions::BuildNamesPage()
{
    LabelEdits(AddPage(opgNames),
               QStringLiteral("Names"),
               {QStringLiteral("Exam"),
                QStringLiteral("Station"),
                QStringLiteral("Question"),
                QStringLiteral("Response"),
                QStringLiteral("Candidate"),
                QStringLiteral("Session"),
                QStringLiteral("Circuit"),
                QStringLiteral("Learning Objective"),
                QStringLiteral("Pass Mark"),
                QStringLiteral("Predicted Mark")},
               QStringLiteral("edName%1"),
               edNames);
}

// Works like the names page with seven rows, from "Title" at HeaderLabels[0] to "Equipment" at
// HeaderLabels[6].
void TfrmOptions::BuildHeaderPage()
{
    LabelEdits(AddPage(opgHeader),
               QStringLiteral("Header Sheet"),
               {QStringLiteral("Title"),
                QStringLiteral("Synopsis"),
                QStringLiteral("Skill"),
                QStringLiteral("Subject"),
                QStringLiteral("Personnel"),
                QStringLiteral("Time"),
                QStringLiteral("Equipment")},
               QStringLiteral("edHeader%1"),
               edHeaderLabels);
}

void TfrmOptions::BuildCoverPage()
{
    QWidget* page = AddPage(opgCover);
    QGroupBox* group = Group(page, QStringLiteral("Cover Sheet"), "gbCover");
    auto* grid = new QGridLayout(group);
    edLogoFile = Named(new QLineEdit(group), "edLogoFile");
    btnLogoFile = Button(group, QStringLiteral("Browse"), "btnLogoFile");
    edAdditionalText = Named(new QLineEdit(group), "edAdditionalText");
    EditRow(grid, 0, QStringLiteral("Logo File"), edLogoFile, btnLogoFile);
    // This row is plain text with nothing to choose, so it has no button.
    EditRow(grid, 1, QStringLiteral("Additional Text"), edAdditionalText, nullptr);
    connect(btnLogoFile, &QPushButton::clicked, this, &TfrmOptions::BrowseLogo);
    EndPage(page);
}

// Nests three groups in gbScoring, so disabling that box disables them all. The texts of the check
// box, the groups and the radio buttons come from SetCaptions, and the enabled states from
// ApplyExaminerRule.
void TfrmOptions::BuildExaminersPage()
{
    QWidget* page = AddPage(opgExaminers);
    cbReadExaminerNo = Named(new QCheckBox(page), "cbReadExaminerNo");
    page->layout()->addWidget(cbReadExaminerNo);
    gbScoring = Group(page, QString(), "gbScoring");
    auto* scoring = new QVBoxLayout(gbScoring);
    // Builds the examiner and the role-player group alike. The pointers are passed by reference
    // because the lambda fills the dialog's own members; passing them by value would leave those
    // members null.
    const auto personGroup = [this, scoring](const char* name,
                                             QRadioButton*& single,
                                             QRadioButton*& multiple,
                                             QComboBox*& actions,
                                             const char* singleName,
                                             const char* multipleName,
                                             const char* actionsName) {
        // Each pair of radio buttons gets its own group box as parent. Qt makes radio buttons
        // exclusive among siblings, so in one shared parent the choice for examiners would cancel
        // the one for role players.
        auto* group = Named(new QGroupBox(gbScoring), name);
        auto* layout = new QGridLayout(group);
        single = Named(new QRadioButton(group), singleName);
        multiple = Named(new QRadioButton(group), multipleName);
        actions = Named(new QComboBox(group), actionsName);
        actions->addItems(MultipleActionEntries());
        layout->addWidget(single, 0, 0, 1, 2);
        layout->addWidget(multiple, 1, 0);
        layout->addWidget(actions, 1, 1);
        scoring->addWidget(group);
        for (QRadioButton* button : {single, multiple}) {
            // Uses clicked so that the rule runs for the user's choices and not for each
            // setChecked in ShowState, where the later values are not in place yet. ShowState
            // applies the rule itself at the end.
            connect(button, &QRadioButton::clicked, this, &TfrmOptions::ApplyExaminerRule);
        }
        return group;
    };
    gbExaminer = personGroup("gbExaminer",
                             rbSingleExaminer,
                             rbMultipleExaminers,
                             cbExaminerAction,
                             "rbSingleExaminer",
                             "rbMultipleExaminers",
                             "cbExaminerAction");
    gbRolePlayer = personGroup("gbRolePlayer",
                               rbSingleRolePlayer,
                               rbMultipleRolePlayers,
                               cbRolePlayerAction,
                               "rbSingleRolePlayer",
                               "rbMultipleRolePlayers",
                               "cbRolePlayerAction");
    gbExaminerRolePlayer = Named(new QGroupBox(gbScoring), "gbExaminerRolePlayer");
    // Left empty here: SetCaptions fills the list on each show, as its entries are worded with the
    // examination's own terms.
    cbExaminerRolePlayerAction = Named(new QComboBox(gbExaminerRolePlayer), "cbExaminerRolePlayerAction");
    (new QVBoxLayout(gbExaminerRolePlayer))->addWidget(cbExaminerRolePlayerAction);
    scoring->addWidget(gbExaminerRolePlayer);
    connect(cbReadExaminerNo, &QCheckBox::clicked, this, &TfrmOptions::ApplyExaminerRule);
    EndPage(page);
}

// Prepares three group boxes with empty vertical layouts. The constructor passes the boxes to the
// scanning port, which supplies the option pages for them, so this must run before that call. The
// pages are built even without a scanning port; then no option pages are created and Facts reports
// that.
void TfrmOptions::BuildScanningPages()
{
    const auto groupPage = [this](TOptionPage page, const QString& caption, const char* name) {
        QWidget* widget = AddPage(page);
        auto* group = Group(widget, caption, name);
        new QVBoxLayout(group);
        EndPage(widget);
        return group;
    };
    gbScanner = groupPage(opgScanner, QStringLiteral("Scanner"), "gbScanner");
    gbPort = groupPage(opgPort, QStringLiteral("Port configuration"), "gbPort");
    gbErrorHandling = groupPage(opgScanOptions, QStringLiteral("Error Handling"), "gbErrorHandling");
}

// Holds one check box, captioned by SetCaptions. ShowState refreshes it on a full load and when
// etoGeneral is reset to the template's values.
void TfrmOptions::BuildGeneralPage()
{
    QWidget* page = AddPage(opgExamGeneral);
    cbLegacyDesigner = Named(new QCheckBox(page), "cbLegacyDesigner");
    page->layout()->addWidget(cbLegacyDesigner);
    EndPage(page);
}
