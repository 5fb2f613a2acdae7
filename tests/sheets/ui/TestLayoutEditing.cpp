/*
 * Drives the station layout editor with synthetic mouse events and menu commands on a previewed
 * sheet, then checks the station's data, the menu and the preview's message. A harness builds a
 * small numbered station, opens the editor over a half-size preview and turns sheet positions into
 * image pixels. A hover picks the target for a command triggered afterwards, while a click picks
 * and acts in one step. Dialogs are replaced by a scripted object, so answers have to be queued
 * before the trigger or click that asks for them. Changes meant for the first drawing go in before
 * the harness is opened, because drawing gives items and responses the area numbers by which the
 * tests find them.
 */
#include <functional>
#include <optional>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "foundation/TwRichText.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwCustomRichEdit.h"
#include "foundation/ui/TwRichEditDialog.h"
#include "model/MainWindowPort.h"
#include "model/QuestionNumbering.h"
#include "model/SheetArea.h"
#include "model/ui/frmQnBorder.h"
#include "sheets/StnLayoutEditing.h"
#include "sheets/frmOSCEStnPrint.h"
#include "sheets/ui/SheetWindows.h"
#include "sheets/ui/StnLayoutDialogs.h"
#include "sheets/ui/StnLayoutEditor.h"
#include "sheets/ui/frmPrintPreview.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"

using namespace Qt::StringLiterals;

namespace
{
    // The prompts answered from the test's own queues: an editor with nothing queued is cancelled, and so is a
    // number prompt.
    class TScriptedLayoutPrompts final : public IStnLayoutPrompts
    {
    public:
        // The caption and the incoming text are recorded before the answer is looked up, so a
        // cancelled editor still leaves a trace that a test can count. The queued function edits
        // the text in place and its result stands for OK or Cancel.
        bool EditText(const QString& caption, QByteArray& text, const QFont&) override
        {
            TextCaptions << caption;
            TextsShown << text;
            // The emptiness test has to come first: taking from an empty list is not allowed in
            // Qt, and the short circuit turns that case into a cancel.
            return !TextAnswers.isEmpty() && TextAnswers.takeFirst()(text);
        }

        bool InputNumber(const QString& caption, const QString& prompt, int& value) override
        {
            // Recorded before the value is overwritten, so the last part is the number the prompt
            // offered, as in "Insert Multiple blank lines|Number of lines|1".
            NumberPrompts << caption + u'|' + prompt + u'|' + QString::number(value);
            // An empty optional cancels the prompt and stays at the head of the queue, so later
            // number prompts are cancelled too until the queue is replaced. A number is taken off
            // as it is used.
            if (NumberAnswers.isEmpty() || !NumberAnswers.constFirst().has_value()) {
                return false;
            }
            value = *NumberAnswers.takeFirst();
            return true;
        }

        void Warning(const QString& text) override
        {
            Warnings << text;
        }

        bool EditBorders(TBorder& style, TBorderLine& line, TBorderLineWidth& width) override
        {
            // A callback that was never set counts as false and so cancels; calling it unchecked
            // would throw std::bad_function_call.
            return Borders && Borders(style, line, width);
        }

        bool EditItemScores(TStnItemScores& scores) override
        {
            return ItemScores && ItemScores(scores);
        }

        // The request is constant, but the response it points to is not, so a callback can change
        // that response through the pointer.
        bool EditResponseScores(const TStnResponseScores& request) override
        {
            return ResponseScores && ResponseScores(request);
        }

        // Consumed from the front, one function for each editor opened, in the order in which the
        // editors appear.
        QList<std::function<bool(QByteArray&)>> TextAnswers;
        QStringList TextCaptions;
        QList<QByteArray> TextsShown;
        QList<std::optional<int>> NumberAnswers;
        QStringList NumberPrompts;
        QStringList Warnings;
        // Unlike the queues, these callbacks stay in force after use, so a test that needs a
        // different second answer has to assign a new one.
        std::function<bool(TBorder&, TBorderLine&, TBorderLineWidth&)> Borders;
        std::function<bool(TStnItemScores&)> ItemScores;
        std::function<bool(const TStnResponseScores&)> ResponseScores;
    };

    std::function<bool(QByteArray&)> KeepText()
    {
        // Accepts the editor with the text as it was offered, which is how a test keeps a
        // suggested number.
        return [](QByteArray&) { return true; };
    }

    std::function<bool(QByteArray&)> TypeText(const QString& text)
    {
        // The text is captured by value because the function is queued and runs long after this
        // call has returned.
        return [text](QByteArray& edited) {
            edited = Rtf(text);
            return true;
        };
    }

    QString PlainText(const QByteArray& rtf)
    {
        // Going through the rich text parser lets tests compare words and not markup. Trimming
        // drops white space at both ends, so a bare "2. " would compare as "2.".
        TTwRichText text;
        text.LoadRtf(rtf);
        return text.Text().trimmed();
    }

    int LeadingNumber(const QByteArray& text)
    {
        // The separator matches the one the harness gives to items and responses. The call needs a
        // style variable, but whatever it holds afterwards is dropped.
        TNumberStyle style = nsNone;
        return GetQuestionNumber(text, QStringLiteral("."), style);
    }

    QPoint Centre(const TSheetRect& rect)
    {
        // Whole-number division is exact enough to stay inside the area: the rectangle 60, 700,
        // 580, 740 gives the point 320, 720.
        return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    }

    // The station's items and responses as their plain texts, in order.
    QStringList Snapshot(const TCustomItemList<TCustomOSCEItem>& items)
    {
        QStringList texts;
        for (int i = 0; i < items.Count(); ++i) {
            texts << PlainText(items[i].fText);
            for (int j = 0; j < items[i].Responses().Count(); ++j) {
                // The two-space prefix marks a response, so a comparison also notices a response
                // that has moved to another item, because its line then stands under a different
                // unindented one.
                texts << QStringLiteral("  ") + PlainText(items[i].Responses()[j].fText);
            }
        }
        return texts;
    }

    // A main window that keeps the status text it was given last.
    class TLayoutStatusRecorder final : public TIdleMainWindow
    {
    public:
        void SetStatus(const QString& text) override
        {
            Status = text;
        }

        QString Status;
    };
} // namespace

// The station of the Print Exam fixture laid out for the candidate in a page preview with the layout window's
// editing, at half size under an alignment that shifts and stretches the sheet, so that every point the test
// picks goes through the zoom and the alignment as a pointer's does. Items and responses are numbered "1." on.
// A grade area with response number 201 lies below the question areas.
struct TLayoutHarness
{
    explicit TLayoutHarness(int items = 2)
    {
        // The examination's default maximum score, which the item scores test expects to be shown
        // as 10 for an item without a score of its own.
        F.Exam.ScoreDetail().fQnMaxScore = 10;
        F.Station->fItemNumbering = nsNumeric;
        F.Station->fItemSeparator = QStringLiteral(".");
        F.Station->StationDetail().fResponseNumbering = nsNumeric;
        F.Station->StationDetail().fResponseSeparator = QStringLiteral(".");
        // Counting from 1 puts the original position into the words as well as the number. After a
        // renumbering, "2. Item 3" still tells that this was the third item, and "3. Response 1 of
        // 2" that the response came from item 2.
        for (int i = 1; i <= items; ++i) {
            TCustomOSCEItem& item = F.Station->AddItem(ptCandidate);
            item.fText = Rtf(QStringLiteral("%1. Item %1").arg(i));
            for (int j = 1; j <= 2; ++j) {
                TCustomOSCEResponse& response = item.AddResponse();
                response.fText = Rtf(QStringLiteral("%1. Response %1 of %2").arg(j).arg(i));
                // The starting size against which the blank line and cancel tests measure: 1
                // afterwards means that nothing was changed.
                response.fBoxSize = 1;
                response.fTextList = QStringList {QStringLiteral("A"), QStringLiteral("B")};
                response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("1")};
            }
        }
        // Added after the fixture's own areas, because GradeArea() simply takes the last one in
        // the list. An area added after this one would be taken for the grade area.
        F.AddArea(akGrade,
                  false,
                  QStringLiteral("Grade"),
                  {60, 700, 580, 740},
                  Rtf(QStringLiteral("Grade")),
                  {600, 700, 800, 740});
        // The grade special below carries the same number in fFirstResp; the two have to be
        // changed together.
        GradeArea().fResponseNo = 201;
        TOSCEResponse& special = F.Station->AddSpecial(ptCandidate);
        special.CreateResponse(1);
        special.fKind = rtSpecial;
        special.fText = Rtf(QStringLiteral("Overall"));
        TOSCEResponse& grade = F.Station->AddSpecial(ptCandidate);
        grade.CreateResponse(2);
        grade.fKind = rtGrade;
        grade.fFirstResp = 201;
        grade.fText = Rtf(QStringLiteral("Global rating"));
        // Taken by reference so that the settings reach the printer's own alignment and not a
        // copy.
        TOvpTrayAlignSet& alignment = F.Printer->AlignSet();
        // Further down than half an area: a point not taken back through the alignment lands in the next one.
        alignment.Left = 20;
        alignment.Top = 30;
        alignment.Across = 1010;
        alignment.Down = 990;
    }

    // Kept apart from the constructor so that a test can change the station, the session or the
    // lock first and have the first drawing show it. Until this has run there is no editor, and
    // Trigger() would dereference a null pointer.
    void Open()
    {
        F.Printer->SetPageSink(&Preview);
        Preview.SetPaperSize(twsA4);
        Preview.SetScale(50);
        Editor = std::make_unique<TStnLayoutEditor>(*F.Printer, Preview, Prompts);
        // Draws page 1, after which fFirstArea and fLastArea of the items and responses can be
        // used to look up their places on the sheet.
        Editor->RedrawLayout(1);
    }

    TCustomItemList<TCustomOSCEItem>& Items() const
    {
        // The station is reached through a pointer, so this const method can still hand out a list
        // that may be changed.
        return F.Station->fItems[ptCandidate];
    }

    TCustomOSCEItem& Item(int number) const
    {
        // Numbers count from 1 as on the sheet, so Item(2) is index 1. The lookup is made afresh
        // on each call: after an insertion or deletion Item(2) is whatever stands second by then.
        return Items()[number - 1];
    }

    TCustomOSCEResponse& Response(int item, int number) const
    {
        return Item(item).Responses()[number - 1];
    }

    TSheetArea& Area(int number) const
    {
        // Areas are matched by their number and not by position in the list. A number without an
        // area throws, which ends the test there instead of letting it point at an unrelated
        // rectangle.
        for (const auto& area : F.Exam.fClientDef->fSheetAreas) {
            if (area->fNumber == number) {
                return *area;
            }
        }
        throw std::runtime_error("no such area");
    }

    TSheetArea& GradeArea() const
    {
        const TSheetAreas& areas = F.Exam.fClientDef->fSheetAreas;
        // Needs at least one area in the list; the harness's constructor guarantees that by adding
        // one before the first call.
        return *areas.Items(areas.Count() - 1);
    }

    TSheetArea& NamedArea(const QString& name) const
    {
        for (const auto& area : F.Exam.fClientDef->fSheetAreas) {
            // The first match wins, so a name used here should belong to a single area of the
            // fixture.
            if (area->fName == name) {
                return *area;
            }
        }
        throw std::runtime_error("no such area");
    }

    QPoint TextOf(int area) const
    {
        // Expects an area number such as fFirstArea, not an index. The result is in sheet units
        // and still has to go through OnPage(), which Hover() and Click() do themselves.
        return Centre(Area(area).fRect);
    }

    QPoint StripOf(int area) const
    {
        return Centre(Area(area).fRespRect);
    }

    // Where a sheet point shows on the page image at the preview's zoom.
    QPoint OnPage(const QPoint& sheet) const
    {
        // The alignment works on rectangles, so the point travels as one without extent, and its
        // left and top are read back.
        const TSheetRect aligned = F.Printer->ScaleRect({sheet.x(), sheet.y(), sheet.x(), sheet.y()});
        const QPoint pixels = F.Printer->RichEdit().PointToPixels({aligned.Left, aligned.Top});
        // Multiplying before dividing keeps the precision, since QPoint rounds to whole numbers.
        // At 50 percent a coordinate of 440 gives 22000 / 100 = 220; dividing first would round
        // 4.4 to 4 and end at 200.
        return pixels * Preview.Scale() / 100;
    }

    QLabel* Image() const
    {
        // Found by object name, so renaming the label makes this return null, which the callers
        // dereference without a test.
        return Preview.findChild<QLabel*>(QStringLiteral("imgMain"));
    }

    void Hover(const QPoint& sheet)
    {
        const QPoint at = OnPage(sheet);
        QMouseEvent move(QEvent::MouseMove, at, Image()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sending, unlike posting, delivers the event before returning, so the message and the
        // menu can be checked on the very next line. The event may live on the stack because
        // sendEvent() does not take it over.
        QCoreApplication::sendEvent(Image(), &move);
    }

    void Click(const QPoint& sheet, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = OnPage(sheet);
        // Just the press is sent, with no move before it and no release after it. The press by
        // itself has to find the target and start the edit, and prompts are answered before the
        // call returns.
        QMouseEvent press(QEvent::MouseButtonPress, at, Image()->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(Image(), &press);
    }

    void Trigger(TStnEditCommand command)
    {
        QAction* action = Editor->Action(command);
        // A disabled command is recorded as a failure and not triggered. The macro returns from
        // this helper and not from the test, so the test's later checks may fail as a consequence;
        // the first message is the one to read.
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
    }

    QStringList EnabledCommands() const
    {
        QStringList names;
        // Names are collected in menu order, and the tests compare whole lists, so moving an
        // action in the menu changes the expected lists too. Object names are used because the
        // captions depend on the examination's labels.
        for (QAction* action : Preview.PageMenu()->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                names << action->objectName();
            }
        }
        return names;
    }

    QList<int> ItemNumbers() const
    {
        QList<int> numbers;
        for (int i = 0; i < Items().Count(); ++i) {
            // The number is read from the text itself, so the result shows what would be printed.
            numbers << LeadingNumber(Items()[i].fText);
        }
        return numbers;
    }

    QList<int> ResponseNumbers(int item) const
    {
        QList<int> numbers;
        for (int i = 0; i < Item(item).Responses().Count(); ++i) {
            numbers << LeadingNumber(Item(item).Responses()[i].fText);
        }
        return numbers;
    }

    TStationPrintFixture F;
    TfrmPrintPreview Preview;
    TScriptedLayoutPrompts Prompts;
    // Declared last so that it is destroyed first, before the printer, the preview and the prompts
    // it was constructed with.
    std::unique_ptr<TStnLayoutEditor> Editor;
};

// Qt Test calls init() before every test and before every row that a _data function supplies. The
// station under test lives in a harness local to the test, so the order of the tests does not
// matter to it.
class TTestLayoutEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menuFollowsWhatLiesUnderThePointer_data();
    void menuFollowsWhatLiesUnderThePointer();
    void menuCaptionsComeFromTheLabels();
    void insertingAnItemRenumbersOnlyWhenTheSuggestionIsKept_data();
    void insertingAnItemRenumbersOnlyWhenTheSuggestionIsKept();
    void insertingBelowTheLastResponseAppends();
    void cancelledEditorDiscardsTheInsertion();
    void insertingSeveralAsksAgainAfterARefusedCount();
    void blankLinesKeepToTheirLimits_data();
    void blankLinesKeepToTheirLimits();
    void deletesAndTheirUndoRestoreTextsAndNumbers_data();
    void deletesAndTheirUndoRestoreTextsAndNumbers();
    void deleteItemOnlyContinuesThePreviousNumbering();
    void undoingItemOnlyAfterAnItemWithoutResponsesTakesTheMovedOnesBack();
    void textEditRedrawsAndFeedbackEditDoesNot();
    void clickOnAnEmptySpecialAreaMakesASpecial();
    void aGradeScaleRebuildsTheSpecials();
    void aClickOnAnAnswerStripEditsTheResponsesScores();
    void tabStopsOfTheFirstTextGoToTextsWithout();
    void itemScoresEqualToTheDefaultStayInherited();
    void bordersEqualToTheResolvedOnesStayInherited();
    void lockedLayoutShowsButIgnoresClicks();
    void rightClickSetsTheHoverAsideWhileTheMenuIsOpen();
    void theSheetsPortOpensTheLayoutAndEditsTheStation();
    void theProgramsPromptsGiveBackWhatTheDialogsShow();
    void aLabelTooLongForItsBoxIsToldOnce();
};

void TTestLayoutEditing::init()
{
    // Queued answers and counters are static and would outlast the test that set them, so they are
    // reset here for the next one.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestLayoutEditing::menuFollowsWhatLiesUnderThePointer_data()
{
    // The target is a short phrase such as "strip 2.1" that the test turns into a point, because
    // area numbers are not known until the sheet has been drawn.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("responsesOnly");
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("enabled");

    // The first item has no command to delete the item alone: its responses would have no earlier
    // item to move to.
    const QStringList itemCommands {QStringLiteral("fInsertQuestion"),
                                    QStringLiteral("fInsertResponse"),
                                    QStringLiteral("fInsertMultipleResponse"),
                                    QStringLiteral("fDeleteQuestion"),
                                    QStringLiteral("fEditBorders"),
                                    QStringLiteral("fEditScores"),
                                    QStringLiteral("fEditPosFeedback"),
                                    QStringLiteral("fEditNegFeedback")};
    QStringList secondItem = itemCommands;
    // Index 4 puts the command right after fDeleteQuestion, its place in the menu.
    secondItem.insert(4, QStringLiteral("fDeleteQuestionOnly"));
    const QStringList responseCommands {QStringLiteral("fInsertQuestion"),
                                        QStringLiteral("fInsertResponse"),
                                        QStringLiteral("fInsertMultipleResponse"),
                                        QStringLiteral("fInsertBlankLine"),
                                        QStringLiteral("fInsertMultipleBlankLines"),
                                        QStringLiteral("fDeleteQuestion"),
                                        QStringLiteral("fDeleteQuestionOnly"),
                                        QStringLiteral("fDeleteResponse"),
                                        QStringLiteral("fEditBorders"),
                                        QStringLiteral("fEditScores"),
                                        QStringLiteral("fEditPosFeedback"),
                                        QStringLiteral("fEditNegFeedback")};
    // Where neither an item nor a response stands, there is nothing to delete or edit, and the
    // insertions remain.
    const QStringList belowLast {QStringLiteral("fInsertQuestion"),
                                 QStringLiteral("fInsertResponse"),
                                 QStringLiteral("fInsertMultipleResponse")};
    const QStringList feedbackAndBorders {
        QStringLiteral("fEditBorders"), QStringLiteral("fEditPosFeedback"), QStringLiteral("fEditNegFeedback")};

    QTest::addRow("first item's text") << u"item 1"_s << false << false << u"Question 1"_s << itemCommands;
    QTest::addRow("second item's text") << u"item 2"_s << false << false << u"Question 2"_s << secondItem;
    QTest::addRow("response text") << u"response 2.1"_s << false << false << u"Question 2 - Response 1"_s
                                   << responseCommands;
    // The text and the answer strip of a response lead to the same message and menu; they differ
    // in what a left click edits.
    QTest::addRow("response's answer strip")
        << u"strip 2.1"_s << false << false << u"Question 2 - Response 1"_s << responseCommands;
    QTest::addRow("item's answer strip holds nothing") << u"item strip 2"_s << false << false << u""_s << belowLast;
    QTest::addRow("empty area after the last response") << u"last area"_s << false << false << u""_s << belowLast;
    QTest::addRow("introduction") << u"introduction"_s << false << false << u"Station Introduction"_s
                                  << (QStringList {QStringLiteral("fInsertQuestion")} + feedbackAndBorders);
    QTest::addRow("special area") << u"special"_s << false << false << u"Special Area 1"_s
                                  << QStringList {QStringLiteral("fEditBorders"), QStringLiteral("fEditScores")};
    QTest::addRow("grade area's strip") << u"grade strip"_s << false << false << u"Grade Area 2"_s
                                        << QStringList {QStringLiteral("fEditScores")};
    QTest::addRow("grade area's text names the area")
        << u"grade text"_s << false << false << u"Grade"_s << QStringList();
    QTest::addRow("header area names the area") << u"header"_s << false << false << u"Title"_s << QStringList();

    QStringList firstOnly = responseCommands;
    // With responses only, the commands that touch items go. Deleting a response is left out here
    // as well, since the first response has to stay, and comes back below for the second.
    for (const char* dropped : {"fInsertQuestion", "fDeleteQuestion", "fDeleteQuestionOnly", "fDeleteResponse"}) {
        firstOnly.removeOne(QString::fromLatin1(dropped));
    }
    QStringList secondOnly = firstOnly;
    // Eight commands are left at this point. Index 4 lies after the four insertions and before
    // fEditBorders, which is the menu's order.
    secondOnly.insert(4, QStringLiteral("fDeleteResponse"));
    QTest::addRow("responses only: texts are not active") << u"item 1"_s << true << false << u""_s << QStringList();
    QTest::addRow("responses only: first response stays")
        << u"strip 2.1"_s << true << false << u"Response 1"_s << firstOnly;
    QTest::addRow("responses only: second response may go")
        << u"strip 2.2"_s << true << false << u"Response 2"_s << secondOnly;

    QStringList full = responseCommands;
    // The item already has two responses and the test sets the sheet's limit to two, so both ways
    // of adding a response are withdrawn while blank lines stay available.
    full.removeOne(QStringLiteral("fInsertResponse"));
    full.removeOne(QStringLiteral("fInsertMultipleResponse"));
    QTest::addRow("kept together at the sheet's responses per item")
        << u"response 2.1"_s << false << true << u"Question 2 - Response 1"_s << full;
}

void TTestLayoutEditing::menuFollowsWhatLiesUnderThePointer()
{
    QFETCH(QString, target);
    QFETCH(bool, responsesOnly);
    QFETCH(bool, keepTogether);
    QFETCH(QString, message);
    QFETCH(QStringList, enabled);

    TLayoutHarness h;
    // These settings go in before the harness is opened so that they already hold when the sheet
    // is drawn.
    h.F.Client().fResponsesOnly = responsesOnly;
    // Equal to the number of responses that the harness gives each item, which makes every item
    // full in the row that keeps items together.
    h.F.Client().fNoOfQuestions = 2;
    h.F.Session->ExamSettings().KeepTogether = keepTogether;
    h.Open();
    // Before the pointer has been anywhere there is no target, so no command may be enabled.
    QCOMPARE(h.EnabledCommands(), QStringList());

    const TOSCEResponse& special = h.F.Station->fSpecials[ptCandidate][0];
    // A target phrase that matches no branch leaves this at 0, 0, so a new row needs a branch of
    // its own or one of the known prefixes.
    QPoint point;
    // Has to be tested before the shorter "item " prefix, which "item strip 2" also begins with.
    // The last character is read as the number, so this works for items 1 to 9.
    if (target.startsWith(QLatin1String("item strip "))) {
        point = h.StripOf(h.Item(target.right(1).toInt()).fFirstArea);
    } else if (target.startsWith(QLatin1String("item "))) {
        point = h.TextOf(h.Item(target.right(1).toInt()).fFirstArea);
    } else if (target.startsWith(QLatin1String("response ")) || target.startsWith(QLatin1String("strip "))) {
        // For "response 2.1" the part after the space is "2.1", which splits into 2 and 1 and so
        // selects Response(2, 1).
        const QStringList numbers = target.section(u' ', 1).split(u'.');
        const TCustomOSCEResponse& response = h.Response(numbers.at(0).toInt(), numbers.at(1).toInt());
        point =
            target.startsWith(QLatin1String("strip ")) ? h.StripOf(response.fFirstArea) : h.TextOf(response.fFirstArea);
    } else if (target == QLatin1String("last area")) {
        point = h.TextOf(h.F.Client().LastQuestionArea()->fNumber);
    } else if (target == QLatin1String("introduction")) {
        point = h.TextOf(h.F.Station->StationDetail().fFirstArea);
    } else if (target == QLatin1String("special")) {
        point = h.TextOf(special.fFirstArea);
    } else if (target == QLatin1String("grade strip")) {
        point = Centre(h.GradeArea().fRespRect);
    } else if (target == QLatin1String("grade text")) {
        point = Centre(h.GradeArea().fRect);
    } else if (target == QLatin1String("header")) {
        point = Centre(h.NamedArea(QStringLiteral("Title")).fRect);
    }
    h.Hover(point);
    QCOMPARE(h.Preview.Message(), message);
    QCOMPARE(h.EnabledCommands(), enabled);

    // With Shift held the pointer moves on without changing either.
    const QPoint elsewhere = h.OnPage(Centre(h.NamedArea(QStringLiteral("Title")).fRect));
    // The pointer goes to the title area, which would change the message to "Title" if Shift were
    // not heeded. In the header row the pointer is there already, so that row cannot tell the
    // difference.
    QMouseEvent shifted(
        QEvent::MouseMove, elsewhere, h.Image()->mapToGlobal(elsewhere), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(h.Image(), &shifted);
    QCOMPARE(h.Preview.Message(), message);
    QCOMPARE(h.EnabledCommands(), enabled);
}

void TTestLayoutEditing::menuCaptionsComeFromTheLabels()
{
    TLayoutHarness h;
    h.F.Session->ExamSettings().QuestionLabel = QStringLiteral("Task");
    h.F.Session->ExamSettings().ItemLabel = QStringLiteral("Point");
    h.Open();
    QStringList captions;
    for (QAction* action : h.Preview.PageMenu()->actions()) {
        // Separators are kept as "-" so that the grouping of the commands is compared along with
        // their captions and mnemonics.
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(captions,
             (QStringList {u"Insert &Task after here"_s,
                           u"Insert &Point after here"_s,
                           u"Insert &Multiple Points after here..."_s,
                           u"Insert blank line after here"_s,
                           u"Set number of lines..."_s,
                           u"-"_s,
                           u"Delete Task and Point(s)"_s,
                           u"Delete Task Only"_s,
                           u"Delete Point"_s,
                           u"-"_s,
                           u"Undo Delete Task"_s,
                           u"Undo Delete Point"_s,
                           u"-"_s,
                           u"Borders"_s,
                           u"Scores"_s,
                           u"Positive Feedback"_s,
                           u"Negative Feedback"_s}));
    // Labels changed later are taken at the next drawing.
    h.F.Session->ExamSettings().QuestionLabel = QStringLiteral("Step");
    h.Editor->RedrawLayout(1);
    // Read without a hover, so the caption follows the labels even while the command is disabled.
    QCOMPARE(h.Editor->Action(secDeleteQuestionOnly)->text(), QStringLiteral("Delete Step Only"));
}

void TTestLayoutEditing::insertingAnItemRenumbersOnlyWhenTheSuggestionIsKept_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("numbers");

    // An empty string tells the test to accept the text as offered.
    QTest::addRow("suggested number kept") << QString() << QList<int> {1, 2, 3, 4};
    // With the suggestion replaced by 9 the items behind it keep their numbers 2 and 3. Had they
    // been renumbered as in the row above, they would read 3 and 4.
    QTest::addRow("number changed in the editor") << QStringLiteral("9. Another") << QList<int> {1, 9, 2, 3};
}

void TTestLayoutEditing::insertingAnItemRenumbersOnlyWhenTheSuggestionIsKept()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, numbers);

    TLayoutHarness h(3);
    h.Open();
    h.Hover(h.TextOf(h.Item(1).fFirstArea));
    // Queued before the trigger, because the editor is asked during it and would otherwise be
    // cancelled.
    h.Prompts.TextAnswers << (typed.isEmpty() ? KeepText() : TypeText(typed));
    h.Trigger(secInsertQuestion);

    QCOMPARE(h.Prompts.TextsShown.size(), 1);
    // The suggestion follows from the item under the pointer: after item 1 comes "2.", even though
    // an item 2 exists at that moment.
    QCOMPARE(PlainText(h.Prompts.TextsShown.constFirst()), QStringLiteral("2."));
    QCOMPARE(h.ItemNumbers(), numbers);
    QVERIFY(h.Item(2).Responses().IsEmpty());
    // The new item landed on the redrawn sheet right after the first item's responses.
    QCOMPARE(h.Item(2).fFirstArea, h.Response(1, 2).fLastArea + 1);
}

void TTestLayoutEditing::insertingBelowTheLastResponseAppends()
{
    TLayoutHarness h;
    h.Open();
    // The point lies below everything that is laid out, so the command has no item under the
    // pointer and has to fall back on the end of the station: the response goes to item 2, the
    // last one, and item 1 keeps its two.
    h.Hover(h.TextOf(h.F.Client().LastQuestionArea()->fNumber));
    h.Prompts.TextAnswers << KeepText();
    h.Trigger(secInsertResponse);
    QCOMPARE(h.ResponseNumbers(2), (QList<int> {1, 2, 3}));
    QCOMPARE(h.ResponseNumbers(1), (QList<int> {1, 2}));

    // The insertion has redrawn the sheet, so the target is picked again before the next command.
    h.Hover(h.TextOf(h.F.Client().LastQuestionArea()->fNumber));
    h.Prompts.TextAnswers << KeepText();
    h.Trigger(secInsertQuestion);
    QCOMPARE(h.ItemNumbers(), (QList<int> {1, 2, 3}));
}

void TTestLayoutEditing::cancelledEditorDiscardsTheInsertion()
{
    TLayoutHarness h;
    h.Open();
    const QStringList before = Snapshot(h.Items());
    h.Hover(h.TextOf(h.Item(1).fFirstArea));
    // No answer is queued in this test, so both editors are cancelled.
    h.Trigger(secInsertQuestion);
    h.Hover(h.TextOf(h.Response(1, 1).fFirstArea));
    h.Trigger(secInsertResponse);
    // Two captions prove that the editor did open both times. Without this check a command that
    // did nothing at all would pass as well.
    QCOMPARE(h.Prompts.TextCaptions.size(), 2);
    QCOMPARE(Snapshot(h.Items()), before);
}

void TTestLayoutEditing::insertingSeveralAsksAgainAfterARefusedCount()
{
    TLayoutHarness h;
    h.Open();
    h.Hover(h.TextOf(h.Response(1, 1).fFirstArea));
    // The 0 is refused with a warning and the prompt returns, offering 1 again; the 2 then opens
    // two editors, one for each new response.
    h.Prompts.NumberAnswers << 0 << 2;
    h.Prompts.TextAnswers << KeepText() << KeepText();
    h.Trigger(secInsertMultipleResponse);

    QCOMPARE(h.Prompts.NumberPrompts,
             (QStringList {u"Insert Multiple Responses|Number of Responses|1"_s,
                           u"Insert Multiple Responses|Number of Responses|1"_s}));
    QCOMPARE(h.Prompts.Warnings, QStringList {QStringLiteral("Number must be a positive.")});
    QCOMPARE(h.Prompts.TextsShown.size(), 2);
    // The second editor already counts the first new response: the insertion starts after response
    // 1, so the suggestions run "2." and then "3.".
    QCOMPARE(PlainText(h.Prompts.TextsShown.at(1)), QStringLiteral("3."));
    QCOMPARE(h.ResponseNumbers(1), (QList<int> {1, 2, 3, 4}));
    // The former second response moves behind the two new ones and takes number 4, while its words
    // stay as they were.
    QCOMPARE(PlainText(h.Response(1, 4).fText), QStringLiteral("4. Response 2 of 1"));
    QCOMPARE(h.ResponseNumbers(2), (QList<int> {1, 2}));
}

void TTestLayoutEditing::blankLinesKeepToTheirLimits_data()
{
    QTest::addColumn<QList<std::optional<int>>>("answers");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("boxSize");
    QTest::addColumn<int>("asked");

    const QString positive = QStringLiteral("Number of blank lines must be a positive number");
    QTest::addRow("within the limit") << QList<std::optional<int>> {4} << QStringList() << 4 << 1;
    // Too large a number is warned about and ends the command: there is one prompt, and the box
    // keeps its size of 1.
    QTest::addRow("above the limit") << QList<std::optional<int>> {10}
                                     << QStringList {QStringLiteral("Number of blank lines cannot exceed 9")} << 1 << 1;
    // Zero and a negative number bring the same warning but go on differently: after 0 the prompt
    // returns and takes the 3, while -2 in the next row ends the command after one prompt.
    QTest::addRow("0 asks again") << QList<std::optional<int>> {0, 3} << QStringList {positive} << 3 << 2;
    QTest::addRow("negative ends") << QList<std::optional<int>> {-2} << QStringList {positive} << 1 << 1;
    QTest::addRow("cancelled") << QList<std::optional<int>> {std::nullopt} << QStringList() << 1 << 1;
}

void TTestLayoutEditing::blankLinesKeepToTheirLimits()
{
    QFETCH(QList<std::optional<int>>, answers);
    QFETCH(QStringList, warnings);
    QFETCH(int, boxSize);
    QFETCH(int, asked);

    TLayoutHarness h;
    h.Open();
    // The rows rely on this limit: 10 is meant to be the first number above it.
    QCOMPARE(h.Editor->Editing().MaxBlankLines(), 9);
    h.Hover(h.TextOf(h.Response(2, 1).fFirstArea));
    h.Prompts.NumberAnswers = answers;
    h.Trigger(secInsertMultipleBlankLines);
    QCOMPARE(h.Prompts.NumberPrompts.size(), asked);
    QCOMPARE(h.Prompts.NumberPrompts.constFirst(), QStringLiteral("Insert Multiple blank lines|Number of lines|1"));
    QCOMPARE(h.Prompts.Warnings, warnings);
    QCOMPARE(h.Response(2, 1).fBoxSize, boxSize);
}

void TTestLayoutEditing::deletesAndTheirUndoRestoreTextsAndNumbers_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("afterDelete");

    // Item 3 moves up and becomes number 2, while its responses, numbered within their item, keep
    // 1 and 2.
    QTest::addRow("item and its responses") << int(secDeleteQuestion) << u"item 2"_s
                                            << QStringList {u"1. Item 1"_s,
                                                            u"  1. Response 1 of 1"_s,
                                                            u"  2. Response 2 of 1"_s,
                                                            u"2. Item 3"_s,
                                                            u"  1. Response 1 of 3"_s,
                                                            u"  2. Response 2 of 3"_s};
    // The responses of the deleted item go to the item before it and continue its numbering, so 1
    // and 2 of item 2 become 3 and 4 of item 1.
    QTest::addRow("item only") << int(secDeleteQuestionOnly) << u"item 2"_s
                               << QStringList {u"1. Item 1"_s,
                                               u"  1. Response 1 of 1"_s,
                                               u"  2. Response 2 of 1"_s,
                                               u"  3. Response 1 of 2"_s,
                                               u"  4. Response 2 of 2"_s,
                                               u"2. Item 3"_s,
                                               u"  1. Response 1 of 3"_s,
                                               u"  2. Response 2 of 3"_s};
    // The remaining response of item 2 moves up to number 1; the other items are not affected.
    QTest::addRow("response") << int(secDeleteResponse) << u"response 2.1"_s
                              << QStringList {u"1. Item 1"_s,
                                              u"  1. Response 1 of 1"_s,
                                              u"  2. Response 2 of 1"_s,
                                              u"2. Item 2"_s,
                                              u"  1. Response 2 of 2"_s,
                                              u"3. Item 3"_s,
                                              u"  1. Response 1 of 3"_s,
                                              u"  2. Response 2 of 3"_s};
}

void TTestLayoutEditing::deletesAndTheirUndoRestoreTextsAndNumbers()
{
    QFETCH(int, command);
    QFETCH(QString, target);
    QFETCH(QStringList, afterDelete);

    TLayoutHarness h(3);
    h.Open();
    const QStringList before = Snapshot(h.Items());
    h.Hover(target == QLatin1String("item 2") ? h.TextOf(h.Item(2).fFirstArea) : h.TextOf(h.Response(2, 1).fFirstArea));
    h.Trigger(static_cast<TStnEditCommand>(command));
    QCOMPARE(Snapshot(h.Items()), afterDelete);

    // Both ways of deleting an item share one undo command, and deleting a response has its own.
    const TStnEditCommand undo = command == secDeleteResponse ? secRestoreResponse : secRestoreQuestion;
    const TStnEditCommand other = undo == secRestoreResponse ? secRestoreQuestion : secRestoreResponse;
    // Hovering elsewhere leaves the undo open.
    h.Hover(Centre(h.NamedArea(QStringLiteral("Title")).fRect));
    QVERIFY(h.Editor->Action(undo)->isEnabled());
    // A single deletion is remembered at a time, so the undo of the other kind has to stay
    // disabled.
    QVERIFY(!h.Editor->Action(other)->isEnabled());
    h.Trigger(undo);
    // Texts, numbers and order are compared together, so an item put back in the wrong place or
    // left with a shifted number shows up here.
    QCOMPARE(Snapshot(h.Items()), before);
    // An undo is used up by applying it; a second one would put the same item or response in
    // twice.
    QVERIFY(!h.Editor->Action(undo)->isEnabled());
}

void TTestLayoutEditing::deleteItemOnlyContinuesThePreviousNumbering()
{
    TLayoutHarness h;
    h.Open();
    h.Hover(h.TextOf(h.Item(2).fFirstArea));
    h.Trigger(secDeleteQuestionOnly);
    QCOMPARE(h.Items().Count(), 1);
    QCOMPARE(h.ResponseNumbers(1), (QList<int> {1, 2, 3, 4}));
    // The moved responses are laid out under the first item.
    QCOMPARE(h.Response(1, 3).fFirstArea, h.Response(1, 2).fLastArea + 1);

    // Undone, the first item has its own two back.
    h.Trigger(secRestoreQuestion);
    // The undo has to take the moved responses away from the first item again as well as bring
    // back the second item.
    QCOMPARE(h.ResponseNumbers(1), (QList<int> {1, 2}));
    QCOMPARE(h.Items().Count(), 2);
    h.Hover(h.TextOf(h.Item(2).fFirstArea));
    h.Trigger(secDeleteQuestionOnly);

    // A later delete replaces what the undo would put back.
    h.Hover(h.TextOf(h.Response(1, 4).fFirstArea));
    // Response 4 of item 1 is one of those that came from item 2, so this deletion builds on the
    // result of the one before it.
    h.Trigger(secDeleteResponse);
    QVERIFY(!h.Editor->Action(secRestoreQuestion)->isEnabled());
    h.Trigger(secRestoreResponse);
    // All four are back under item 1, and item 2 stays deleted, because the earlier deletion can
    // no longer be undone.
    QCOMPARE(h.ResponseNumbers(1), (QList<int> {1, 2, 3, 4}));
}

void TTestLayoutEditing::undoingItemOnlyAfterAnItemWithoutResponsesTakesTheMovedOnesBack()
{
    TLayoutHarness h;
    // Cleared before the harness is opened, so item 1 is laid out without responses and any it
    // holds later have come from item 2.
    h.Item(1).Responses().Clear();
    h.Open();
    const QStringList before = Snapshot(h.Items());
    h.Hover(h.TextOf(h.Item(2).fFirstArea));
    h.Trigger(secDeleteQuestionOnly);
    QCOMPARE(h.Item(1).Responses().Count(), 2);
    h.Trigger(secRestoreQuestion);
    // Item 1 has to end up empty again. Its two responses are all moved ones, so there is none of
    // its own in front of them to mark where they begin.
    QCOMPARE(Snapshot(h.Items()), before);
}

void TTestLayoutEditing::textEditRedrawsAndFeedbackEditDoesNot()
{
    TLayoutHarness h;
    h.Open();
    // A landing the layout writes on every drawing.
    h.Response(2, 2).fFirstResp = -77;
    // The negative number just stored works as a marker: as long as it is there, the sheet has not
    // been drawn again, and a positive number means that it has.
    h.Hover(h.TextOf(h.Item(1).fFirstArea));
    h.Prompts.TextAnswers << TypeText(QStringLiteral("Well done"));
    h.Trigger(secEditPosFeedback);
    QCOMPARE(h.Prompts.TextCaptions, QStringList {QStringLiteral("Edit Question 1 Positive Feedback")});
    QCOMPARE(PlainText(h.Item(1).fFeedback), QStringLiteral("Well done"));
    // Feedback is not part of the sheet, so the marker survives the edit.
    QCOMPARE(h.Response(2, 2).fFirstResp, -77);

    h.Prompts.TextAnswers << TypeText(QStringLiteral("1. Item one, a longer text"));
    // A click on an item's text opens the editor for that text, with no menu command in between.
    h.Click(h.TextOf(h.Item(1).fFirstArea));
    QCOMPARE(h.Prompts.TextCaptions.constLast(), QStringLiteral("Edit Question 1 Text"));
    QCOMPARE(PlainText(h.Item(1).fText), QStringLiteral("1. Item one, a longer text"));
    QVERIFY(h.Response(2, 2).fFirstResp > 0);
    // The redrawing also clears the message, since what lay under the pointer may have moved.
    QCOMPARE(h.Preview.Message(), QString());

    // The introduction's text is the station's own text for the person.
    h.Prompts.TextAnswers << TypeText(QStringLiteral("Take a history."));
    h.Click(h.TextOf(h.F.Station->StationDetail().fFirstArea));
    QCOMPARE(h.Prompts.TextCaptions.constLast(), QStringLiteral("Edit Station Introduction Text"));
    QCOMPARE(PlainText(h.F.Station->fText[ptCandidate]), QStringLiteral("Take a history."));
}

void TTestLayoutEditing::clickOnAnEmptySpecialAreaMakesASpecial()
{
    TLayoutHarness h;
    // Removed before the first drawing, so the special area is there with nothing in it.
    h.F.Station->fSpecials[ptCandidate].Clear();
    h.Open();
    h.Prompts.TextAnswers << TypeText(QStringLiteral("Professionalism"));
    h.Click(Centre(h.NamedArea(QStringLiteral("Special")).fRect));
    QCOMPARE(h.Prompts.TextCaptions, QStringList {QStringLiteral("Edit Special Text")});
    const auto& specials = h.F.Station->fSpecials[ptCandidate];
    QCOMPARE(specials.Count(), 1);
    QCOMPARE(specials[0].fKind, rtSpecial);
    // The new special takes number 1, as it is the first one of the candidate's sheet.
    QCOMPARE(specials[0].fResponseNo, 1);
    QCOMPARE(PlainText(specials[0].fText), QStringLiteral("Professionalism"));
    // Laid out in the special area at once.
    QCOMPARE(specials[0].fPage, 1);
}

void TTestLayoutEditing::aGradeScaleRebuildsTheSpecials()
{
    TLayoutHarness h;
    TOSCEScoreDetail& scale = h.F.Station->StationDetail().ScoreDetail();
    // Three grades against one special area: "Fail" is the one that finds room, and the other two
    // must not create specials without a place.
    scale.fGradeText = QStringList {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Good")};
    scale.fGradeScore = QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    h.Open();
    h.Hover(h.TextOf(h.F.Station->fSpecials[ptCandidate][0].fFirstArea));
    TStnResponseScores asked;
    h.Prompts.ResponseScores = [&asked](const TStnResponseScores& request) {
        asked = request;
        // Turning the special into a grade is what makes the editor rebuild the specials from the
        // station's scale.
        request.Response->fKind = rtGrade;
        return true;
    };
    h.Trigger(secEditScores);
    QCOMPARE(asked.Caption, QStringLiteral("Special Area 1"));
    QVERIFY(asked.Special);
    QVERIFY(!asked.PrePrinted);
    // One special area: one special, made from the first grade.
    const auto& specials = h.F.Station->fSpecials[ptCandidate];
    QCOMPARE(specials.Count(), 1);
    QCOMPARE(specials[0].fKind, rtGrade);
    QCOMPARE(specials[0].fTextList, QStringList {QStringLiteral("Fail")});
    QCOMPARE(specials[0].fScoreList, QStringList {QStringLiteral("0")});
    QCOMPARE(PlainText(specials[0].fText), QStringLiteral("Fail"));
}

void TTestLayoutEditing::aClickOnAnAnswerStripEditsTheResponsesScores()
{
    TLayoutHarness h;
    h.Open();
    TStnResponseScores asked;
    h.Prompts.ResponseScores = [&asked](const TStnResponseScores& request) {
        // The request is copied for the checks after the click. Its response pointer is compared
        // as an address and not read through, since what it points to belongs to the edit and need
        // not outlive it.
        asked = request;
        request.Response->fKind = rtGrade;
        request.Response->fTextList = QStringList {QStringLiteral("Poor"), QStringLiteral("Fine")};
        request.Response->fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
        return true;
    };
    h.Click(h.StripOf(h.Response(2, 2).fFirstArea));
    // No text editor may have opened: on the strip the click leads to the scores, on the text
    // beside it to the text.
    QVERIFY(h.Prompts.TextCaptions.isEmpty());
    QCOMPARE(asked.Caption, QStringLiteral("Question 2 - Response 2"));
    QVERIFY(!asked.Special);
    QVERIFY(!asked.PrePrinted);
    // The dialog edited a copy; OK took it over.
    QVERIFY(asked.Response != &h.Response(2, 2));
    QCOMPARE(h.Response(2, 2).fKind, rtGrade);
    // The station had no grade scale: the response's becomes the station's.
    const TOSCEScoreDetail& scale = h.F.Station->StationDetail().ScoreDetail();
    QCOMPARE(scale.fGradeText, (QStringList {QStringLiteral("Poor"), QStringLiteral("Fine")}));
    QCOMPARE(scale.fGradeScore, (QStringList {QStringLiteral("0"), QStringLiteral("3")}));

    // Cancelled, nothing changes.
    h.Prompts.ResponseScores = [](const TStnResponseScores& request) {
        // The change is made although the edit is cancelled, to show that it lands in a copy: the
        // response itself has to stay at 1.
        request.Response->fBoxSize = 5;
        return false;
    };
    h.Click(h.StripOf(h.Response(1, 1).fFirstArea));
    QCOMPARE(h.Response(1, 1).fBoxSize, 1);
}

void TTestLayoutEditing::tabStopsOfTheFirstTextGoToTextsWithout()
{
    const auto tabsOf = [](const QByteArray& rtf) {
        TTwRichText text;
        text.LoadRtf(rtf);
        // Reads the first paragraph, where the typed text below sets its tab stop.
        return text.Document()->begin().blockFormat().tabPositions();
    };
    TLayoutHarness h;
    h.Open();
    h.Prompts.TextAnswers << [](QByteArray& text) {
        // Rich text with a tab stop at 1440 twips, which is one inch, and a tab character that
        // makes use of it.
        text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\tx1440\\f0\\fs20 1. Item\\tab one\\par}";
        return true;
    };
    h.Click(h.TextOf(h.Item(1).fFirstArea));
    QCOMPARE(tabsOf(h.Item(1).fText).size(), 1);

    // The response has no tab stops of its own. Accepting it unchanged shows that the stops were
    // added before the editor opened and are then stored with the text.
    h.Prompts.TextAnswers << KeepText();
    h.Click(h.TextOf(h.Response(1, 1).fFirstArea));
    QCOMPARE(tabsOf(h.Prompts.TextsShown.constLast()), tabsOf(h.Item(1).fText));
    QCOMPARE(tabsOf(h.Response(1, 1).fText), tabsOf(h.Item(1).fText));
}

void TTestLayoutEditing::itemScoresEqualToTheDefaultStayInherited()
{
    TLayoutHarness h;
    h.Open();
    h.Hover(h.TextOf(h.Item(1).fFirstArea));
    TStnItemScores shown;
    // The callback holds this by reference, so assigning 10 further down changes the answer
    // without setting a new callback.
    float typed = 12;
    h.Prompts.ItemScores = [&](TStnItemScores& scores) {
        shown = scores;
        scores.MaxScore = typed;
        return true;
    };
    h.Trigger(secEditScores);
    QCOMPARE(shown.Caption, QStringLiteral("Question 1 Scores"));
    // The item has no score of its own yet, so the dialog is given the examination's 10.
    QCOMPARE(shown.MaxScore, 10.0F);
    QCOMPARE(h.Item(1).MaxScore(), 12.0F);

    typed = 10;
    h.Hover(h.TextOf(h.Item(1).fFirstArea));
    h.Trigger(secEditScores);
    // Kept as inheriting: a changed examination default reaches the item.
    h.Item(1).fOSCEQnMaxScore = 15;
    // If the typed 10 had been stored as the item's own score, this would still give 10. Following
    // the new default to 15 shows that the item was left inheriting.
    QCOMPARE(h.Item(1).MaxScore(), 15.0F);
}

void TTestLayoutEditing::bordersEqualToTheResolvedOnesStayInherited()
{
    TLayoutHarness h;
    h.Open();
    // The reference is used across both edits and the redrawing between them, so the test relies
    // on the response staying the same object.
    TCustomOSCEResponse& response = h.Response(1, 1);
    response.fBorderStyle = TBorder {bsDefault};
    response.fBorderLine = blDefault;
    response.fBorderWidth = blwDefault;
    h.Hover(h.TextOf(response.fFirstArea));
    // The dialog is given the borders as resolved and accepts them untouched. Storing those values
    // would replace the three defaults and cut the response off from later changes to them.
    h.Prompts.Borders = [](TBorder&, TBorderLine&, TBorderLineWidth&) { return true; };
    h.Trigger(secEditBorders);
    QCOMPARE(response.fBorderStyle, TBorder {bsDefault});
    QCOMPARE(response.fBorderLine, blDefault);
    QCOMPARE(response.fBorderWidth, blwDefault);

    // The width is left as it was shown. Style, line and width are compared one by one, so the
    // first two become the response's own while the width goes on inheriting.
    h.Prompts.Borders = [](TBorder& style, TBorderLine& line, TBorderLineWidth&) {
        style = TBorder {bsTop};
        line = blDash;
        return true;
    };
    h.Hover(h.TextOf(response.fFirstArea));
    h.Trigger(secEditBorders);
    QCOMPARE(response.fBorderStyle, TBorder {bsTop});
    QCOMPARE(response.fBorderLine, blDash);
    QCOMPARE(response.fBorderWidth, blwDefault);
}

void TTestLayoutEditing::lockedLayoutShowsButIgnoresClicks()
{
    TLayoutHarness h;
    // Set before the harness is opened, so the editor never sees the layout unlocked.
    h.F.Printer->Locked = true;
    h.Open();
    // Queued so that an editor opened by mistake would really change the text and make the last
    // check fail.
    h.Prompts.TextAnswers << TypeText(QStringLiteral("changed"));
    h.Click(h.TextOf(h.Item(1).fFirstArea));
    QCOMPARE(h.Preview.Message(), QStringLiteral("Question 1"));
    QVERIFY(h.Prompts.TextCaptions.isEmpty());
    QCOMPARE(PlainText(h.Item(1).fText), QStringLiteral("1. Item 1"));
}

void TTestLayoutEditing::rightClickSetsTheHoverAsideWhileTheMenuIsOpen()
{
    TLayoutHarness h;
    h.Open();
    bool hoverAside = false;
    QStringList offered;
    // Has to be arranged before the click, which does not return until the menu has been closed.
    TestSupport::WhenShown<QMenu>([&](QMenu& menu) {
        // While the menu is open the active handler is empty and the former one is kept aside.
        // Otherwise moving the pointer towards a command could change the target that the command
        // is meant for.
        hoverAside = !h.Preview.MouseMoveEvent() && h.Preview.SaveMouseMoveEvent();
        offered = h.EnabledCommands();
        menu.close();
    });
    h.Click(h.TextOf(h.Response(1, 2).fFirstArea), Qt::RightButton);
    QVERIFY(hoverAside);
    QVERIFY(offered.contains(QStringLiteral("fDeleteResponse")));
    // Closed without a command, the hover works again.
    QVERIFY(h.Preview.MouseMoveEvent());
    h.Hover(h.TextOf(h.Item(2).fFirstArea));
    QCOMPARE(h.Preview.Message(), QStringLiteral("Question 2"));
}

void TTestLayoutEditing::theSheetsPortOpensTheLayoutAndEditsTheStation()
{
    TLayoutHarness h;
    TSheetWindows windows;
    SetSheetsPort(&windows);
    // The port is a global pointer to a local object. The guard clears it on the way out, also
    // when a failed check returns early, and runs before the object is destroyed because it was
    // declared after it.
    const auto unregister = qScopeGuard([] { SetSheetsPort(nullptr); });
    // The Stations view says the station is being opened; once its window shows, that is over.
    TLayoutStatusRecorder main;
    SetMainWindowPort(&main);
    const auto noMain = qScopeGuard([] { SetMainWindowPort(nullptr); });
    main.SetStatus(QStringLiteral("Opening Station 1"));
    // Starts with a text that the window never sets, so the later check for an empty status cannot
    // pass if the window was not shown at all.
    QString statusShown = QStringLiteral("(not shown)");
    int pages = 0;
    QString caption;
    QString windowCaption;
    TestSupport::WhenShown<TfrmPrintPreview>([&](TfrmPrintPreview& preview) {
        // Taken while the window is up, since that is the moment by which the "Opening" text has
        // to be gone.
        statusShown = main.Status;
        pages = preview.LastPage();
        windowCaption = preview.windowTitle();
        // The program's own editor answers the click on the first item's text.
        TestSupport::WhenShown<TTwRichEditDialog>([&](TTwRichEditDialog& editor) {
            // The nested callback is registered before the press is sent, because the press opens
            // the editor and waits for it to close.
            caption = editor.windowTitle();
            editor.Editor()->setPlainText(QStringLiteral("1. Edited in place"));
            editor.accept();
        });
        const int dpi = preview.Bitmap().logicalDpiX();
        // The harness itself was not opened here, so the area number comes from the window's own
        // drawing. One sheet unit is a hundredth of an inch: at 96 dots per inch, 100 units become
        // 96 pixels.
        const QPoint at = h.TextOf(h.Item(1).fFirstArea) * dpi / 100;
        auto* image = preview.findChild<QLabel*>(QStringLiteral("imgMain"));
        QMouseEvent press(
            QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(image, &press);
        // Closes the window so that PreviewStation() can return; the checks after that call depend
        // on it.
        preview.reject();
    });
    TStationPreview request;
    request.Locked = false;
    SheetsPort()->PreviewStation(h.F.Exam, *h.F.Station, request, nullptr);

    QCOMPARE(statusShown, QString());
    QCOMPARE(pages, 1);
    // The window says whose sheet it lays out.
    QVERIFY2(windowCaption.endsWith(QStringLiteral(" - Candidates' Sheet")), qPrintable(windowCaption));
    QCOMPARE(caption, QStringLiteral("Edit Question 1 Text"));
    QCOMPARE(PlainText(h.Item(1).fText), QStringLiteral("1. Edited in place"));
    QVERIFY(!request.Locked);
}

void TTestLayoutEditing::theProgramsPromptsGiveBackWhatTheDialogsShow()
{
    TfrmPrintPreview window;
    TStnLayoutDialogs prompts(window);
    TBorder style {bsTop, bsBottom};
    TBorderLine line = blDash;
    TBorderLineWidth width = blwThick;
    // Accepted without touching a control, so the sides, line and width have to survive the way
    // into the dialog and back out. The values differ from the defaults, so that a dialog that
    // ignored its input would be noticed.
    TestSupport::WhenShown<TfrmQnBorder>([](TfrmQnBorder& dialog) { dialog.accept(); });
    QVERIFY(prompts.EditBorders(style, line, width));
    QCOMPARE(style, (TBorder {bsTop, bsBottom}));
    QCOMPARE(line, blDash);
    QCOMPARE(width, blwThick);

    TestSupport::WhenShown<TfrmQnBorder>([](TfrmQnBorder& dialog) { dialog.reject(); });
    QVERIFY(!prompts.EditBorders(style, line, width));

    int lines = 4;
    TestSupport::WhenShown<QDialog>([](QDialog& dialog) {
        // The input is found by its object name, and the text typed there has to come back as a
        // number in place of the 4 passed in.
        dialog.findChild<QLineEdit*>(QStringLiteral("edtValue"))->setText(QStringLiteral("7"));
        dialog.accept();
    });
    QVERIFY(
        prompts.InputNumber(QStringLiteral("Insert Multiple blank lines"), QStringLiteral("Number of lines"), lines));
    QCOMPARE(lines, 7);
}

// A response's labels set in the layout window so long that one cannot print whole in its box: the window says so,
// naming it, once the layout is drawn again; a later change that leaves it as it is does not say it again.
void TTestLayoutEditing::aLabelTooLongForItsBoxIsToldOnce()
{
    TLayoutHarness h;
    h.Open();
    // The harness's labels "A" and "B" give no warning on the first drawing, so one that appears
    // later comes from the edit.
    QVERIFY(h.Prompts.Warnings.isEmpty());
    const QString tooLong = QStringLiteral("Performed competently and safely without any prompting from the examiner");
    // The Scores dialog is asked which of the labels it was given cannot print whole where the response stands.
    QStringList told;
    h.Prompts.ResponseScores = [&tooLong, &told](const TStnResponseScores& request) {
        request.Response->fPrintText = true;
        request.Response->fTextList = {QStringLiteral("A"), tooLong};
        // Asked from within the dialog, before OK, about the response as edited so far. Of the two
        // labels the short "A" is left out of the answer.
        told = request.CheckLabels(*request.Response).DoNotFit;
        return true;
    };
    h.Click(h.StripOf(h.Response(1, 1).fFirstArea));
    QCOMPARE(told, QStringList {tooLong});
    // The warning comes during the redrawing that follows OK, which is finished by the time the
    // click returns.
    QCOMPARE(h.Prompts.Warnings.size(), 1);
    QVERIFY2(h.Prompts.Warnings.at(0).contains(u"Candidates' Sheet, Question 1, Response 1: \""_s + tooLong + u'"'),
             qPrintable(h.Prompts.Warnings.at(0)));

    h.Prompts.ResponseScores = [](const TStnResponseScores& request) {
        request.Response->fPrintText = true;
        return true;
    };
    // Editing a different response causes another drawing while the long label of the first one is
    // still in place. The count staying at 1 shows that the known case is not reported again.
    h.Click(h.StripOf(h.Response(2, 1).fFirstArea));
    QCOMPARE(h.Prompts.Warnings.size(), 1);
}

// The test class is declared in a source file with Q_OBJECT, so the generated moc code has to be
// included after it here; without that its meta-object would not be defined when linking.
VT_QTEST_MAIN(TTestLayoutEditing)
#include "TestLayoutEditing.moc"
