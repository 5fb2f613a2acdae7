// Shows every own control in one window; with a file name as argument it saves a screenshot there and quits.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "foundation/ui/CheckComboBox.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/TwComboBox.h"
#include "foundation/ui/TwFloatEdit.h"
#include "foundation/ui/TwStringGrid.h"

// The controls get the window as parent and are deleted with it. The window stands after the
// application object and is therefore destroyed before it, as Qt requires of widgets.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Own controls"));
    auto* form = new QFormLayout(&window);

    auto* spin = new TRTSpinEdit(&window);
    spin->SetDecimalPlaces(2);
    spin->SetMinValue(0);
    spin->SetMaxValue(100);
    spin->SetValue(42.5);
    form->addRow(QStringLiteral("Spin edit:"), spin);

    auto* number = new TTwFloatEdit(&window);
    number->SetValue(3.75);
    form->addRow(QStringLiteral("Number edit:"), number);

    auto* combo = new TTwComboBox(&window);
    combo->addItems({QStringLiteral("Candidate"), QStringLiteral("Examiner"), QStringLiteral("Role player")});
    combo->SetAutoDropDownWidth(true);
    form->addRow(QStringLiteral("Combo box:"), combo);

    auto* check = new TCheckComboBox(&window);
    check->addItems({QStringLiteral("Scores"), QStringLiteral("Grades"), QStringLiteral("Comments")});
    // With values as flags, each item stands for one bit. The value 5 is 4 + 1, so "Scores" and
    // "Comments" are checked and "Grades" is not.
    check->SetValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    check->SetValuesAreFlags(true);
    check->SetValue(QStringLiteral("5"));
    form->addRow(QStringLiteral("Check combo box:"), check);

    auto* grid = new TTwStringGrid(&window);
    grid->setRowCount(4);
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Station"), QStringLiteral("Item"), QStringLiteral("Score")});
    for (int r = 0; r < 4; ++r) {
        // The grid takes ownership of the items. The rows show stations 1 to 4 with scores 5 to 8.
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid->setItem(r, 1, new QTableWidgetItem(QStringLiteral("History taking")));
        grid->setItem(r, 2, new QTableWidgetItem(QString::number(5 + r)));
    }
    // The color comes by reference, so assigning it changes the background; for other values of c
    // it stays as passed.
    grid->SetBeforeDrawBackground([](TTwStringGrid*, QPainter*, const QRect&, QColor& color, bool, int c, int) {
        if (c == 2) {
            color = QColor(255, 250, 220);
        }
    });
    form->addRow(QStringLiteral("String grid:"), grid);

    window.resize(520, 360);
    window.show();
    if (argc > 1) {
        const QString file = QString::fromLocal8Bit(argv[1]);
        // The timer runs inside exec() and leaves the window 300 ms to be laid out and painted
        // before it is grabbed. The file name is copied because the local variable is gone by
        // then; the window still exists.
        QTimer::singleShot(300, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
