/*
 * Lets the user edit a sorted list of topics, and keeps the list widget as a mere view of it. Each
 * button handler changes FTopics first, then calls FillList to rebuild the view and UpdateControls
 * to set the buttons. The entries hold plain pointers to the topics in FTopics, so the view must
 * be rebuilt after a change that removes topics. The caller fills the lists before showing the
 * dialog, because the entries are loaded in showEvent.
 */
#include "shell/ui/frmTopics.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "foundation/AnsiCodec.h"
#include "foundation/Plurals.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/fraButtons.h"
#include "model/Globals.h"
#include "model/TopicList.h"
#include "model/TopicNumbering.h"

namespace
{
    constexpr int TopicRole = Qt::UserRole;

    // Topic lists are typed by people or exported by other programs: UTF-8 (with or without its mark), or the
    // ANSI code page when the bytes are not valid UTF-8.
    QString DecodeTopicFile(const QByteArray& bytes)
    {
        // The whole file is decoded in one call, so no state needs to carry over from one call to
        // the next.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Storing the result in a QString runs the decoding, so hasError below speaks for the
        // whole text. A lone byte E9, as "é" is stored in a Western ANSI file, is not valid UTF-8
        // and sends the file to the ANSI decoder.
        const QString text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        return utf8.hasError() ? AnsiToString(bytes) : text;
    }

    QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
    {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        // In a dialog Qt makes push buttons auto-default, so Enter could trigger Clear or Delete
        // when one of them has the focus.
        button->setAutoDefault(false);
        return button;
    }
} // namespace

TfrmTopics::TfrmTopics(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FTopics(std::make_unique<TTopicList>())
    , FTopicsTemplate(std::make_unique<TTopicList>())
    , lbxTopics(new QListWidget(this))
    , btnClear(NewButton(this, "btnClear", QStringLiteral("Clear"), QStringLiteral("Clear the list")))
    , btnImport(NewButton(this, "btnImport", QStringLiteral("Import"), QStringLiteral("Import a new list from file")))
    , btnAdd(NewButton(this, "btnAdd", QStringLiteral("Add"), QStringLiteral("Add a new entry")))
    , btnDelete(NewButton(this, "btnDelete", QStringLiteral("Delete"), QStringLiteral("Delete the current entry")))
    , btnRename(NewButton(this, "btnRename", QStringLiteral("Rename"), QStringLiteral("Rename the current entry")))
    , btnDefaults(NewButton(this, "btnDefaults", QStringLiteral("Defaults"), QString()))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmTopics"));
    FTopics->SetSorted(true);
    FTopics->SetDuplicates(dupIgnore);
    // The template's list follows the same rules as the edited one, since Defaults assigns it over
    // FTopics.
    FTopicsTemplate->SetSorted(true);
    FTopicsTemplate->SetDuplicates(dupIgnore);
    lbxTopics->setObjectName(QStringLiteral("lbxTopics"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnClear, btnImport, btnAdd, btnDelete, btnRename, btnDefaults}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(lbxTopics, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(fraButtons);

    connect(lbxTopics, &QListWidget::itemSelectionChanged, this, &TfrmTopics::UpdateControls);
    connect(btnClear, &QPushButton::clicked, this, &TfrmTopics::ClearClicked);
    connect(btnImport, &QPushButton::clicked, this, &TfrmTopics::ImportClicked);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmTopics::AddClicked);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmTopics::DeleteClicked);
    connect(btnRename, &QPushButton::clicked, this, &TfrmTopics::RenameClicked);
    connect(btnDefaults, &QPushButton::clicked, this, &TfrmTopics::DefaultsClicked);
    // Nothing is selected yet, so Delete and Rename start disabled.
    UpdateControls();
}

TfrmTopics::~TfrmTopics() = default;

QString TfrmTopics::Title() const
{
    return FTitle;
}

void TfrmTopics::SetTitle(const QString& title)
{
    FTitle = title;
    // The plural caption is also used in the Clear, Import and Rename texts through windowTitle(),
    // so the title must be set before those are shown.
    setWindowTitle(Pluralise(title));
}

TTopicList& TfrmTopics::Topics()
{
    return *FTopics;
}

TTopicList& TfrmTopics::TopicsTemplate()
{
    return *FTopicsTemplate;
}

bool TfrmTopics::UseTemplate() const
{
    return FUseTemplate;
}

void TfrmTopics::SetUseTemplate(bool value)
{
    FUseTemplate = value;
    btnDefaults->setVisible(value);
}

void TfrmTopics::UpdateControls()
{
    const bool selected = SelectedTopic() != nullptr;
    btnDelete->setEnabled(selected);
    btnRename->setEnabled(selected);
}

void TfrmTopics::showEvent(QShowEvent* event)
{
    FillList();
    // SetUseTemplate may never have been called; the button then has to follow the field's initial
    // false.
    btnDefaults->setVisible(FUseTemplate);
    TfrmBaseDialog::showEvent(event);
}

bool TfrmTopics::MayClear()
{
    // An empty list answers true without a question, because || stops at the first true operand.
    return lbxTopics->count() == 0
           || MessageDlg(QStringLiteral("Delete All ") + windowTitle() + QLatin1Char('?'),
                         QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No,
                         0)
                  == QMessageBox::Yes;
}

void TfrmTopics::ClearClicked()
{
    if (MayClear()) {
        FTopics->Clear();
        FillList();
    }
    UpdateControls();
}

void TfrmTopics::ImportClicked()
{
    QFileDialog dialog(this,
                       QStringLiteral("Import ") + windowTitle(),
                       TGlobals::Instance() != nullptr ? Globals().ImportDir() : QString(),
                       QStringLiteral("Text Files (*.txt);;CSV Files (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecuteOpenDialog(&dialog)) {
        ImportFile(dialog.selectedFiles().value(0));
    }
}

bool TfrmTopics::ImportFile(const QString& fileName)
{
    bool imported = false;
    // The question comes before the file is opened, and the list is emptied only after the file
    // has opened, so a refusal or an unreadable file costs no topics.
    if (MayClear()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            MessageDlg(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()),
                       QMessageBox::Critical,
                       QMessageBox::Ok,
                       0);
        } else {
            // A line is one name as it stands, commas included; blank lines name nothing.
            FTopics->Clear();
            // Splitting at the line feed leaves the carriage return of a Windows line end on the
            // name: "Anatomy\r\nEthics" gives "Anatomy\r" and "Ethics". The loop takes off that
            // one character; blanks stay, so a line of spaces counts as a name.
            const QStringList lines = DecodeTopicFile(file.readAll()).split(QLatin1Char('\n'));
            for (QString line : lines) {
                if (line.endsWith(QLatin1Char('\r'))) {
                    line.chop(1);
                }
                if (!line.isEmpty()) {
                    // Zero is only a placeholder, as the place of a name in the sorted list is not
                    // settled until all lines are in.
                    FTopics->AddTopic(0, line);
                }
            }
            // Numbers follow the sorted order and not the file's: "Surgery" then "Anatomy" in the
            // file gives Anatomy 1 and Surgery 2.
            for (int i = 0; i < FTopics->Count(); ++i) {
                FTopics->Objects(i)->fNumber = i + 1;
            }
            imported = true;
        }
    }
    // This runs on each path, as a successful import has replaced the topics to which the old
    // entries point.
    FillList();
    UpdateControls();
    return imported;
}

void TfrmTopics::AddClicked()
{
    QString name;
    if (!InputQueryStretch(FTitle, QStringLiteral("Add New ") + FTitle, name)) {
        return;
    }
    int existing = 0;
    // A name that is already listed is passed over without a message, and its topic keeps its
    // number; the index that Find returns is not needed.
    if (!FTopics->Find(name, existing)) {
        FTopics->AddTopic(GetNextNo(*FTopics), name);
    }
    FillList();
    UpdateControls();
}

void TfrmTopics::DeleteClicked()
{
    TTopic* topic = SelectedTopic();
    if (topic == nullptr) {
        return;
    }
    QString quoted = topic->fName;
    // Quotes inside the name are doubled, because the name itself stands in quotes: Crohn's is
    // shown as 'Crohn''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (MessageDlg(QStringLiteral("Delete '") + quoted + QStringLiteral("'?"),
                   QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No,
                   0)
        == QMessageBox::Yes) {
        // The list owns its topics, so the pointer must not be used after this; FillList then
        // drops the entry that still holds it.
        FTopics->Delete(FTopics->IndexOfObject(topic));
        FillList();
    }
    UpdateControls();
}

void TfrmTopics::RenameClicked()
{
    TTopic* topic = SelectedTopic();
    if (topic == nullptr) {
        return;
    }
    QString name = topic->fName;
    if (InputQueryStretch(windowTitle(), QStringLiteral("Rename ") + windowTitle(), name)) {
        // The entry's text changes in place, so the list is unsorted meanwhile and sorted again after.
        FTopics->SetSorted(false);
        // The name is held twice, as the list's string and in the topic's fName, and both are set
        // so that they agree. The number is left alone, which keeps references to the topic valid.
        FTopics->SetStrings(FTopics->IndexOfObject(topic), name);
        topic->fName = name;
        FTopics->SetSorted(true);
    }
    FillList();
    UpdateControls();
}

void TfrmTopics::DefaultsClicked()
{
    if (MessageDlg(
            QStringLiteral("Are you sure you want to reset current settings to default settings from Exam Template?"),
            QMessageBox::Warning,
            QMessageBox::Yes | QMessageBox::No,
            0)
        == QMessageBox::Yes) {
        FTopics->Assign(*FTopicsTemplate);
        FillList();
    }
    UpdateControls();
}

void TfrmTopics::FillList()
{
    lbxTopics->clear();
    for (int i = 0; i < FTopics->Count(); ++i) {
        auto* entry = new QListWidgetItem(FTopics->Strings(i), lbxTopics);
        // Strings and Objects share one index, so the entry's text and its pointer belong to the
        // same topic. Creating the entry with the widget as parent has already appended it.
        entry->setData(TopicRole, QVariant::fromValue(static_cast<void*>(FTopics->Objects(i))));
    }
}

TTopic* TfrmTopics::SelectedTopic() const
{
    const QListWidgetItem* entry = lbxTopics->currentItem();
    // Qt can keep an entry current after it is deselected, so being current is not enough for
    // Delete and Rename to act on it.
    if (entry == nullptr || !entry->isSelected()) {
        return nullptr;
    }
    auto* topic = static_cast<TTopic*>(entry->data(TopicRole).value<void*>());
    // The pointer is looked up in the list before it is handed out; a topic that is no longer
    // there gives null.
    return FTopics->IndexOfObject(topic) >= 0 ? topic : nullptr;
}
