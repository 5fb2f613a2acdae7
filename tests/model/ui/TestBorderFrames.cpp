/*
 * Checks the frames in which a user picks border sides, a response box style, a line and a width.
 * Some tests write a value through a frame's setter and read it back, since several values are
 * shown as another one. Others click the buttons and edge panels, then compare the sides read and
 * the colours the panels show. The data rows spell sides as letters, which are turned into a set
 * for the comparison. Each run of a test builds its own frames, so no choice passes from one row
 * to the next.
 */
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/ui/BorderSides.h"
#include "model/ui/fraQuestionBorder.h"
#include "model/ui/fraResponseBox.h"
#include "model/ui/fraStationBorder.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // The colour an edge panel shows.
    QColor EdgeColour(QWidget* frame, const char* name)
    {
        // The name has to be that of a child widget, as the pointer is used at once. The colour
        // comes from the panel's own palette and is compared with roles of the frame's palette.
        auto* edge = frame->findChild<QWidget*>(QString::fromLatin1(name));
        return edge->palette().color(QPalette::Window);
    }

    QColor Role(QWidget* frame, QPalette::ColorRole role)
    {
        // Expected colours are taken from the frame under test, not written as fixed values, so
        // the tests hold under whatever palette the machine gives it.
        return frame->palette().color(role);
    }

    // Builds the set from one letter a side: "LT" gives bsLeft and bsTop, and an empty string
    // gives an empty set. A letter other than L, R, T or B, such as the D of the data rows, adds
    // bsDefault.
    TBorder Sides(const char* letters)
    {
        TBorder sides;
        for (const char* c = letters; *c != 0; ++c) {
            switch (*c) {
            case 'L':
                sides.Include(bsLeft);
                break;
            case 'R':
                sides.Include(bsRight);
                break;
            case 'T':
                sides.Include(bsTop);
                break;
            case 'B':
                sides.Include(bsBottom);
                break;
            default:
                sides.Include(bsDefault);
                break;
            }
        }
        return sides;
    }
} // namespace

// The border frames and the response box frame of the examination and station editors.
class TTestBorderFrames : public QObject
{
    Q_OBJECT

private slots:
    void responseBox_data();
    void responseBox();
    void responseBoxStartsEachBoxed();
    void borderWrite_data();
    void borderWrite();
    void borderButtonsAndEdges_data();
    void borderButtonsAndEdges();
    void edgesShowTheSideAndTheHover();
    void stationBorderDiffersByItsCaption();
};

// Each row gives the style written, the style read back and the radio button that must then be
// checked. The last two rows write styles that come back as rbsNone, with rbBoxNone checked.
void TTestBorderFrames::responseBox_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("borderRead");
    QTest::addColumn<QString>("checked");
    QTest::addRow("none") << int(rbsNone) << int(rbsNone) << QStringLiteral("rbBoxNone");
    QTest::addRow("all") << int(rbsAll) << int(rbsAll) << QStringLiteral("rbBoxAll");
    QTest::addRow("each") << int(rbsEach) << int(rbsEach) << QStringLiteral("rbBoxEach");
    QTest::addRow("underlined") << int(rbsBottom) << int(rbsBottom) << QStringLiteral("rbUnderlined");
    QTest::addRow("default_shows_none") << int(rbsDefault) << int(rbsNone) << QStringLiteral("rbBoxNone");
    QTest::addRow("override_shows_none") << int(rbsOverride) << int(rbsNone) << QStringLiteral("rbBoxNone");
}

void TTestBorderFrames::responseBox()
{
    QFETCH(int, border);
    QFETCH(int, borderRead);
    QFETCH(QString, checked);
    TfraResponseBox frame;
    frame.SetBorder(TResponseBorderStyle(border));
    QCOMPARE(int(frame.Border()), borderRead);
    QVERIFY(frame.findChild<QRadioButton*>(checked)->isChecked());

    // Every line and width in turn: what the frame offers comes back, the rest shows Continuous and Thin.
    const QList<QPair<int, int>> lines = {{blNone, blContinuous},
                                          {blContinuous, blContinuous},
                                          {blDash, blDash},
                                          {blDot, blDot},
                                          {blDashDot, blContinuous},
                                          {blDouble, blContinuous},
                                          {blDefault, blContinuous}};
    // One frame takes all the values in turn, so each write must also displace the one before:
    // blDashDot follows blDot and has to read blContinuous, not the dots left from the previous
    // pair.
    for (const auto& [written, read] : lines) {
        frame.SetBorderLine(TBorderLine(written));
        QCOMPARE(int(frame.BorderLine()), read);
    }
    const QList<QPair<int, int>> widths = {{blwNone, blwThin},
                                           {blwHairline, blwHairline},
                                           {blwThin, blwThin},
                                           {blwMedium, blwMedium},
                                           {blwThick, blwThick},
                                           {blwDefault, blwThin}};
    for (const auto& [written, read] : widths) {
        frame.SetBorderWidth(TBorderLineWidth(written));
        QCOMPARE(int(frame.BorderWidth()), read);
    }
    // The getter reads Thin even when no width is pressed, so the button itself is looked at:
    // writing blwDefault has to press btnThin.
    frame.SetBorderWidth(blwDefault);
    QVERIFY(frame.findChild<QToolButton*>(QStringLiteral("btnThin"))->isChecked());
}

void TTestBorderFrames::responseBoxStartsEachBoxed()
{
    TfraResponseBox frame;
    QCOMPARE(frame.Label()->text(), QStringLiteral("Response Box Border Style"));
    QCOMPARE(frame.Border(), rbsEach);
    // No width pressed reads Thin.
    QCOMPARE(frame.BorderWidth(), blwThin);
    QCOMPARE(frame.BorderLine(), blContinuous);
    // The line and the width are separate choices: after one click in each, both read as clicked,
    // and the second click has not reset the first.
    QTest::mouseClick(frame.findChild<QToolButton*>(QStringLiteral("btnDash")), Qt::LeftButton);
    QTest::mouseClick(frame.findChild<QToolButton*>(QStringLiteral("btnThick")), Qt::LeftButton);
    QCOMPARE(frame.BorderLine(), blDash);
    QCOMPARE(frame.BorderWidth(), blwThick);
}

void TTestBorderFrames::borderWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addRow("new_frame_default_alone") << QString() << QStringLiteral("D") << QString();
    QTest::addRow("sides") << QString() << QStringLiteral("LT") << QStringLiteral("LT");
    QTest::addRow("default_beside_sides_is_dropped") << QString() << QStringLiteral("DB") << QStringLiteral("B");
    QTest::addRow("sides_not_written_go_off") << QStringLiteral("LRTB") << QStringLiteral("T") << QStringLiteral("T");
    QTest::addRow("default_after_sides_shows_none") << QStringLiteral("LR") << QStringLiteral("D") << QString();
}

void TTestBorderFrames::borderWrite()
{
    QFETCH(QString, before);
    QFETCH(QString, written);
    QFETCH(QString, read);
    TfraQuestionBorder frame;
    // The first write gives the second something to replace. With LRTB before and T written, the
    // frame must read T alone, so writing sets the whole border and does not add to it.
    frame.SetBorder(Sides(before.toLatin1().constData()));
    frame.SetBorder(Sides(written.toLatin1().constData()));
    // Comparing whole masks catches a side too many as well as one missing, and also a bsDefault
    // that was kept beside real sides.
    QCOMPARE(frame.Border().Mask(), Sides(read.toLatin1().constData()).Mask());
    QCOMPARE(frame.findChild<QToolButton*>(QStringLiteral("btnBorderTop"))->isChecked(),
             read.contains(QLatin1Char('T')));
    // The top side stands for all four here: its edge takes the text colour when on and the button
    // colour when off, in step with the button checked above.
    QCOMPARE(EdgeColour(&frame, "pnlBorderTop"),
             Role(&frame, read.contains(QLatin1Char('T')) ? QPalette::ButtonText : QPalette::Button));
}

void TTestBorderFrames::borderButtonsAndEdges_data()
{
    // Clicks on buttons (by name) or edges (by panel name), then the sides read.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("read");
    QTest::addRow("side_button") << QStringList {QStringLiteral("btnBorderLeft")} << QStringLiteral("L");
    QTest::addRow("side_button_twice") << QStringList {QStringLiteral("btnBorderLeft"), QStringLiteral("btnBorderLeft")}
                                       << QString();
    QTest::addRow("edge_panel") << QStringList {QStringLiteral("pnlBorderBottom")} << QStringLiteral("B");
    // The panel and the button work on the same side: the click on the edge turns it on, and the
    // click on the button then turns it off.
    QTest::addRow("edge_then_button") << QStringList {QStringLiteral("pnlBorderRight"),
                                                      QStringLiteral("btnBorderRight")}
                                      << QString();
    QTest::addRow("left_top_right") << QStringList {QStringLiteral("btnBorderLTR")} << QStringLiteral("LTR");
    // The bottom is already on when the combined button is clicked and must stay on, so that
    // button sets its three sides and does not toggle them.
    QTest::addRow("left_bottom_right") << QStringList {QStringLiteral("btnBorderBottom"),
                                                       QStringLiteral("btnBorderLBR")}
                                       << QStringLiteral("LBR");
    // All four sides are on first, so the left and right button has to switch top and bottom off.
    QTest::addRow("left_right") << QStringList {QStringLiteral("btnBorderAll"), QStringLiteral("btnBorderLR")}
                                << QStringLiteral("LR");
    QTest::addRow("all") << QStringList {QStringLiteral("btnBorderAll")} << QStringLiteral("LRTB");
    QTest::addRow("none") << QStringList {QStringLiteral("btnBorderAll"), QStringLiteral("btnBorderNone")} << QString();
}

void TTestBorderFrames::borderButtonsAndEdges()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, read);
    TfraQuestionBorder frame;
    frame.resize(400, 200);
    // The frame is sized and shown first, so that its layout has placed the edge panels before
    // their centres are worked out and clicked.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    for (const QString& name : clicks) {
        auto* control = frame.findChild<QWidget*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    QCOMPARE(frame.Border().Mask(), Sides(read.toLatin1().constData()).Mask());
    const char* edges[] = {"pnlBorderLeft", "pnlBorderRight", "pnlBorderTop", "pnlBorderBottom"};
    const char letters[] = {'L', 'R', 'T', 'B'};
    // Both arrays go by the same index. For "LTR" the edges at 0, 1 and 2 must show the text
    // colour and the one at 3, the bottom, the button colour.
    for (int side = 0; side < 4; ++side) {
        const bool on = read.contains(QLatin1Char(letters[side]));
        QCOMPARE(EdgeColour(&frame, edges[side]), Role(&frame, on ? QPalette::ButtonText : QPalette::Button));
    }
}

// Follows the colours of an edge as the pointer moves: under the pointer it is Dark if its side is
// on and Highlight if it is off, and away from the pointer a side that is on shows ButtonText.
void TTestBorderFrames::edgesShowTheSideAndTheHover()
{
    TfraQuestionBorder frame;
    frame.resize(400, 200);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.SetBorder({bsTop});
    auto* top = frame.findChild<QWidget*>(QStringLiteral("pnlBorderTop"));
    auto* left = frame.findChild<QWidget*>(QStringLiteral("pnlBorderLeft"));
    auto* text = frame.findChild<QWidget*>(QStringLiteral("pnlBorderText"));

    QTest::mouseMove(top, top->rect().center());
    // The move may reach the panel only once the event loop has run, so the colour is polled until
    // it changes or the time runs out.
    QTRY_COMPARE(EdgeColour(&frame, "pnlBorderTop"), Role(&frame, QPalette::Dark));
    QTest::mouseMove(left, left->rect().center());
    QTRY_COMPARE(EdgeColour(&frame, "pnlBorderLeft"), Role(&frame, QPalette::Highlight));
    // One edge hovers at a time.
    QCOMPARE(EdgeColour(&frame, "pnlBorderTop"), Role(&frame, QPalette::ButtonText));
    // The pointer has not left this edge. A side that is on would show Dark while hovered, so the
    // click has to end the hover colour as well as turn the side on.
    QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
    // A click shows plain on.
    QCOMPARE(EdgeColour(&frame, "pnlBorderLeft"), Role(&frame, QPalette::ButtonText));
    QTest::mouseMove(top, top->rect().center());
    QTRY_COMPARE(EdgeColour(&frame, "pnlBorderTop"), Role(&frame, QPalette::Dark));
    // The text panel is no edge, so moving onto it must leave none of the edges hovered.
    QTest::mouseMove(text, text->rect().center());
    QTRY_COMPARE(EdgeColour(&frame, "pnlBorderTop"), Role(&frame, QPalette::ButtonText));
    // Moving the pointer chose nothing: T comes from the write at the start and L from the one
    // click.
    QCOMPARE(frame.Border().Mask(), Sides("LT").Mask());
}

void TTestBorderFrames::stationBorderDiffersByItsCaption()
{
    TfraStationBorder station;
    TfraQuestionBorder question;
    QCOMPARE(station.Label()->text(), QStringLiteral("Station Header Border Style"));
    QCOMPARE(question.Label()->text(), QStringLiteral("Question Border Style"));
    // The station frame is searched by the same control names as the question frame, so a renamed
    // control has to be renamed for both.
    QCOMPARE(station.findChild<QToolButton*>(QStringLiteral("btnBorderLTR"))->toolTip(),
             QStringLiteral("Left, Top and Right Borders"));
    QCOMPARE(station.findChild<QWidget*>(QStringLiteral("pnlBorderRight"))->toolTip(), QStringLiteral("Right Border"));
}

// The include below is needed because the Q_OBJECT class is declared in a source file, not in a
// header.
VT_QTEST_MAIN(TTestBorderFrames)
#include "TestBorderFrames.moc"
