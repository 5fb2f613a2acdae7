/*
 * Drives a topics dialog through its buttons and its import method, then checks both the topic
 * model and the list widget it displays. Each test gets a fresh dialog and temporary folder, fills
 * the model before show(), queues answers for the message boxes, and only then clicks. Input and
 * file dialogs are answered by callbacks registered before the click that opens them. Message box
 * answers and counters are static state shared by the tests, so they are reset before each one.
 */
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "model/TopicList.h"
#include "shell/ui/frmTopics.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using namespace Qt::StringLiterals;
using TestSupport::WhenShown;

namespace
{
    using TNumbered = QList<std::pair<int, QString>>;

    // Pairs come out in list order, not number order, so one comparison checks the sorting by name
    // as well as the number each name holds.
    TNumbered Numbered(const TTopicList& topics)
    {
        TNumbered result;
        for (int i = 0; i < topics.Count(); ++i) {
            result.append({topics.Objects(i)->fNumber, topics.Strings(i)});
        }
        return result;
    }

    QStringList Entries(const QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i) {
            result.append(list->item(i)->text());
        }
        return result;
    }

    // Answers the next input box with the text, or cancels it when the text is null.
    void AnswerInput(const QString& text, QString* shownValue = nullptr)
    {
        // The callback writes through shownValue when the box appears, so the caller's string must
        // still be alive then.
        WhenShown<QDialog>(
            [text, shownValue](QDialog& input) {
                auto* edit = input.findChild<QLineEdit*>(QStringLiteral("edtValue"));
                if (shownValue != nullptr) {
                    *shownValue = input.windowTitle() + QLatin1Char('|') + edit->text();
                }
                // Only a null string cancels. An empty but non-null string would be entered and
                // accepted.
                if (text.isNull()) {
                    input.reject();
                    return;
                }
                edit->setText(text);
                input.accept();
            },
            QStringLiteral("InputQueryStretch"));
    }
} // namespace

// Lets the test table store and fetch the expected list. The alias also keeps the comma of
// std::pair<int, QString> out of the macro arguments, where it would split the type in two.
Q_DECLARE_METATYPE(TNumbered)

class TTestTopics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importReadsOneNamePerLine_data();
    void importReadsOneNamePerLine();
    void importKeepsTheListWhenClearIsRefusedOrTheFileCannotBeRead();
    void importButtonOpensTheFileDialog();
    void addTakesTheLowestFreeNumber();
    void renameKeepsTheNumberAndSortsAgain();
    void clearAndDeleteAsk();
    void defaultsOnlyOutsideTheTemplate();

private:
    QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("topics.txt"));
    void Select(const QString& name);

    // The name must equal the objectName of a button in the dialog; findChild returns null for
    // anything else.
    QPushButton* Button(const char* name) const
    {
        return FDialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QListWidget* List() const
    {
        return FDialog->findChild<QListWidget*>(QStringLiteral("lbxTopics"));
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<TfrmTopics> FDialog;
};

// Qt Test calls this before every test function and every data row, so no topic or file carries
// over from one row to the next.
void TTestTopics::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    FDialog = std::make_unique<TfrmTopics>();
    // The tests expect this singular title in the add box, and the plural "Learning Objectives" in
    // the rename box, the import dialog and the delete-all question.
    FDialog->SetTitle(QStringLiteral("Learning Objective"));
    TMessageBox::ResetCounters();
}

void TTestTopics::cleanup()
{
    FDialog.reset();
    FFolder.reset();
}

QString TTestTopics::WriteFile(const QByteArray& bytes, const QString& name)
{
    const QString path = FFolder->filePath(name);
    QFile file(path);
    // The file is opened without text translation, so CR LF and non-ASCII bytes reach the disk
    // unchanged. A failed or short write aborts the whole run. The local QFile closes on return,
    // before the caller uses the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture file");
    }
    return path;
}

void TTestTopics::Select(const QString& name)
{
    // Exactly one match is required, which also keeps first() from being called on an empty
    // result.
    const QList<QListWidgetItem*> found = List()->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    List()->setCurrentItem(found.first());
}

void TTestTopics::importReadsOneNamePerLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TNumbered>("expected");
    QTest::newRow("repeated name") << QByteArray("Cardiology\nAnatomy\nAnatomy\n")
                                   << TNumbered {{1, u"Anatomy"_s}, {2, u"Cardiology"_s}};
    QTest::newRow("commas kept, CR LF lines") << QByteArray("Heart, lungs\r\nBones, joints\r\n")
                                              << TNumbered {{1, u"Bones, joints"_s}, {2, u"Heart, lungs"_s}};
    // Byte E4 is ä, F6 is ö and 96 is an en dash in Windows-1252. The bytes are not valid UTF-8,
    // so this row needs the other decoding.
    QTest::newRow("Windows-1252") << QByteArray("Ern\xE4hrung\nK\xF6rper \x96 Bau\n")
                                  << TNumbered {{1, QStringLiteral("Ernährung")}, {2, QStringLiteral("Körper – Bau")}};
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xBFE" would swallow the E of the first name.
    QTest::newRow("UTF-8 with its mark, blank lines skipped")
        << QByteArray("\xEF\xBB\xBF"
                      "Ern\xC3\xA4hrung\n\nAnatomy")
        << TNumbered {{1, u"Anatomy"_s}, {2, QStringLiteral("Ernährung")}};
}

void TTestTopics::importReadsOneNamePerLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TNumbered, expected);
    // The old topic holds number 7 so that the expected numbers, which start at 1 in name order,
    // show that nothing of the old list survives.
    FDialog->Topics().AddTopic(7, QStringLiteral("Old"));
    FDialog->show();
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    QVERIFY(FDialog->ImportFile(WriteFile(bytes)));
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Delete All Learning Objectives?"));
    QCOMPARE(Numbered(FDialog->Topics()), expected);
    QCOMPARE(List()->count(), expected.size());
    // The import leaves no topic selected, so there is nothing to delete.
    QVERIFY(!Button("btnDelete")->isEnabled());
}

void TTestTopics::importKeepsTheListWhenClearIsRefusedOrTheFileCannotBeRead()
{
    FDialog->Topics().AddTopic(3, QStringLiteral("Anatomy"));
    FDialog->show();
    const TNumbered before = Numbered(FDialog->Topics());

    TMessageBox::SetNextAnswers({QMessageBox::No});
    QVERIFY(!FDialog->ImportFile(WriteFile("Cardiology\n")));
    QCOMPARE(Numbered(FDialog->Topics()), before);
    QCOMPARE(Entries(List()), QStringList {QStringLiteral("Anatomy")});

    // Yes answers the delete-all question and Ok closes the read error that follows. The old
    // topics must survive even though the deletion was confirmed.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    QVERIFY(!FDialog->ImportFile(FFolder->filePath(QStringLiteral("missing.txt"))));
    // One box from the refused import plus two from this one.
    QCOMPARE(TMessageBox::ShownCount(), 3);
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("Cannot read ")));
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("missing.txt")));
    QCOMPARE(Numbered(FDialog->Topics()), before);
    QCOMPARE(Entries(List()), QStringList {QStringLiteral("Anatomy")});

    // An empty list is cleared without asking.
    FDialog->Topics().Clear();
    // The model was changed directly, so the dialog is shown afresh, as in the other tests, which
    // fill the model before show().
    FDialog->hide();
    FDialog->show();
    TMessageBox::ResetCounters();
    QVERIFY(FDialog->ImportFile(WriteFile("Cardiology\n")));
    QCOMPARE(TMessageBox::ShownCount(), 0);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{1, u"Cardiology"_s}}));
}

void TTestTopics::importButtonOpensTheFileDialog()
{
    // The comma stays part of the name even with a .csv extension: one line gives one topic.
    const QString path = WriteFile("Heart, lungs\n", QStringLiteral("topics.csv"));
    FDialog->show();
    QString title;
    WhenShown<QFileDialog>([&title, path](QFileDialog& picker) {
        title = picker.windowTitle();
        picker.selectFile(path);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(&picker, "accept");
    });
    Button("btnImport")->click();
    QCOMPARE(title, QStringLiteral("Import Learning Objectives"));
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{1, u"Heart, lungs"_s}}));
}

void TTestTopics::addTakesTheLowestFreeNumber()
{
    FDialog->Topics().AddTopic(1, QStringLiteral("Anatomy"));
    FDialog->Topics().AddTopic(2, QStringLiteral("Cardiology"));
    // Numbers 1, 2 and 4 are taken, so the new topic gets 3, while its name places it second in
    // the list.
    FDialog->Topics().AddTopic(4, QStringLiteral("Pharmacology"));
    FDialog->show();

    QString shown;
    AnswerInput(QStringLiteral("Biochemistry"), &shown);
    Button("btnAdd")->click();
    // Nothing follows the bar because the add box opens empty; the rename box opens with the
    // current name.
    QCOMPARE(shown, QStringLiteral("Learning Objective|"));
    QCOMPARE(Numbered(FDialog->Topics()),
             (TNumbered {{1, u"Anatomy"_s}, {3, u"Biochemistry"_s}, {2, u"Cardiology"_s}, {4, u"Pharmacology"_s}}));

    // A name already listed is not added again; Cancel adds nothing.
    AnswerInput(QStringLiteral("Anatomy"));
    Button("btnAdd")->click();
    AnswerInput(QString());
    Button("btnAdd")->click();
    QCOMPARE(FDialog->Topics().Count(), 4);
    QCOMPARE(Entries(List()),
             (QStringList {QStringLiteral("Anatomy"),
                           QStringLiteral("Biochemistry"),
                           QStringLiteral("Cardiology"),
                           QStringLiteral("Pharmacology")}));
}

void TTestTopics::renameKeepsTheNumberAndSortsAgain()
{
    FDialog->Topics().AddTopic(5, QStringLiteral("Anatomy"));
    FDialog->Topics().AddTopic(2, QStringLiteral("Cardiology"));
    FDialog->show();
    QVERIFY(!Button("btnRename")->isEnabled());

    Select(QStringLiteral("Anatomy"));
    QVERIFY(Button("btnRename")->isEnabled());
    QString shown;
    AnswerInput(QStringLiteral("Surgery"), &shown);
    Button("btnRename")->click();
    QCOMPARE(shown, QStringLiteral("Learning Objectives|Anatomy"));
    // Anatomy keeps number 5 as Surgery but moves behind Cardiology.
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{2, u"Cardiology"_s}, {5, u"Surgery"_s}}));
    QCOMPARE(Entries(List()), (QStringList {QStringLiteral("Cardiology"), QStringLiteral("Surgery")}));
    // Renaming drops the selection, so the topic has to be selected again below.
    QVERIFY(!Button("btnRename")->isEnabled());

    Select(QStringLiteral("Surgery"));
    AnswerInput(QString());
    Button("btnRename")->click();
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{2, u"Cardiology"_s}, {5, u"Surgery"_s}}));
}

void TTestTopics::clearAndDeleteAsk()
{
    FDialog->Topics().AddTopic(1, QStringLiteral("O'Brien's test"));
    FDialog->Topics().AddTopic(2, QStringLiteral("Anatomy"));
    FDialog->show();

    Select(QStringLiteral("O'Brien's test"));
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Button("btnDelete")->click();
    // The name is quoted with each inner apostrophe doubled.
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Delete 'O''Brien''s test'?"));
    QCOMPARE(FDialog->Topics().Count(), 2);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Button("btnDelete")->click();
    // The remaining topic keeps number 2; deleting does not renumber.
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{2, u"Anatomy"_s}}));
    QVERIFY(!Button("btnDelete")->isEnabled());

    TMessageBox::SetNextAnswers({QMessageBox::No});
    Button("btnClear")->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Delete All Learning Objectives?"));
    QCOMPARE(FDialog->Topics().Count(), 1);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Button("btnClear")->click();
    QCOMPARE(FDialog->Topics().Count(), 0);
    QCOMPARE(List()->count(), 0);
}

void TTestTopics::defaultsOnlyOutsideTheTemplate()
{
    // Added out of name order, so the copy must come out as Anatomy 1, Ethics 4.
    FDialog->TopicsTemplate().AddTopic(4, QStringLiteral("Ethics"));
    FDialog->TopicsTemplate().AddTopic(1, QStringLiteral("Anatomy"));
    FDialog->Topics().AddTopic(1, QStringLiteral("Surgery"));
    FDialog->show();
    // isHidden() reads the button's own state and does not depend on its parents being visible.
    QVERIFY(Button("btnDefaults")->isHidden());

    FDialog->hide();
    FDialog->SetUseTemplate(true);
    FDialog->show();
    QVERIFY(!Button("btnDefaults")->isHidden());
    TMessageBox::SetNextAnswers({QMessageBox::No});
    Button("btnDefaults")->click();
    // Refusing leaves the current topics alone; accepting replaces them, so Surgery is gone
    // afterwards.
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{1, u"Surgery"_s}}));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Button("btnDefaults")->click();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Are you sure you want to reset current settings to default settings from Exam Template?"));
    QCOMPARE(Numbered(FDialog->Topics()), (TNumbered {{1, u"Anatomy"_s}, {4, u"Ethics"_s}}));
    QCOMPARE(Entries(List()), (QStringList {QStringLiteral("Anatomy"), QStringLiteral("Ethics")}));
    // The copy shares nothing with the template.
    FDialog->Topics().Objects(0)->fName = QStringLiteral("Changed");
    // Index 0 is Anatomy in both lists, so a shared object would show "Changed" here.
    QCOMPARE(FDialog->TopicsTemplate().Objects(0)->fName, QStringLiteral("Anatomy"));
}

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// a header.
VT_QTEST_MAIN(TTestTopics)
#include "TestTopics.moc"
