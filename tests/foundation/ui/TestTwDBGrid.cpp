/*
 * Drives the grid through its public calls and header signals, then checks the result in small
 * in-memory models instead of a database. One model offers three candidates with field names and a
 * calculated column, and counts the sort requests that reach it. The other refuses text that is no
 * integer and keeps the reason for the grid to fetch. A sort test gives the grid its model, sets
 * or clicks a sort, then reads both the grid's sort state and the order of the model's rows. The
 * editing and double-click tests need a shown window, since they work on real cells and editors.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "foundation/GridRoles.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // Rows of candidates; the column "Rank" stands for a calculated field.
    class TCandidateModel final : public QStandardItemModel
    {
    public:
        // The rows start in neither order: numbers run 2, 3, 1 and names Baker, Adams, Cole.
        // Sorting by name gives the numbers 3, 2, 1, so either column shows whether a sort took
        // place and in which direction.
        TCandidateModel()
            : QStandardItemModel(3, 3)
        {
            const QStringList names = {QStringLiteral("Baker"), QStringLiteral("Adams"), QStringLiteral("Cole")};
            const QList<int> numbers = {2, 3, 1};
            for (int row = 0; row < 3; ++row) {
                setItem(row, 0, new QStandardItem(QString::number(numbers.at(row))));
                setItem(row, 1, new QStandardItem(names.at(row)));
                setItem(row, 2, new QStandardItem(QString::number(row)));
            }
        }

        // Tells the grid which field a column shows and whether that field can be sorted. A
        // section outside the list gives an empty name, because value() does not fail on a bad
        // index.
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override
        {
            static const QStringList fields = {
                QStringLiteral("candno"), QStringLiteral("name"), QStringLiteral("Rank")};
            if (orientation == Qt::Horizontal && role == TwFieldNameRole) {
                return fields.value(section);
            }
            // Section 2 is the one column that answers false here, which makes it the calculated
            // field.
            if (orientation == Qt::Horizontal && role == TwIsDataFieldRole) {
                return section != 2;
            }
            return QStandardItemModel::headerData(section, orientation, role);
        }

        // Counting the calls shows a sort request even where the rows would end up in the same
        // order.
        void sort(int column, Qt::SortOrder order) override
        {
            ++Sorts;
            QStandardItemModel::sort(column, order);
        }

        int Sorts = 0;
    };

    // Reads the display texts from top to bottom, so the list mirrors the model's current row
    // order after a sort.
    QStringList Column(const QAbstractItemModel& model, int column)
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row) {
            values << model.index(row, column).data().toString();
        }
        return values;
    }
} // namespace

namespace
{
    // Takes numbers only, and tells why it refused anything else as a dataset model does.
    class TNumbersModel final : public QStandardItemModel
    {
    public:
        TNumbersModel()
            : QStandardItemModel(1, 1)
        {
            setItem(0, 0, new QStandardItem(QStringLiteral("7")));
        }

        // The error role is answered for whatever index is asked; an empty text means that the
        // last edit was accepted.
        QVariant data(const QModelIndex& index, int role) const override
        {
            return role == TwEditErrorRole ? QVariant(FError) : QStandardItemModel::data(index, role);
        }

        // Each attempt rewrites the error, so an accepted value clears the one before. For "abc"
        // the conversion fails, the base class is not called and the cell keeps its old value.
        bool setData(const QModelIndex& index, const QVariant& value, int role) override
        {
            bool number = false;
            value.toString().toInt(&number);
            FError = number ? QString() : QStringLiteral("'%1' is not a valid integer value").arg(value.toString());
            return number && QStandardItemModel::setData(index, value, role);
        }

    private:
        QString FError;
    };
} // namespace

class TestTwDBGrid : public QObject
{
    Q_OBJECT

private slots:

    void titleClicksToggleTheDirection()
    {
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.SetSortEnabled(true);
        grid.SetSortState(QStringLiteral("name ASC"));
        QCOMPARE(Column(model, 1),
                 QStringList({QStringLiteral("Adams"), QStringLiteral("Baker"), QStringLiteral("Cole")}));
        QVERIFY(grid.IsColumnBold(1));

        // The signal is emitted directly, so the test needs neither a shown window nor a mouse
        // position.
        emit grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(grid.SortState(), QStringLiteral("name DESC"));
        QCOMPARE(Column(model, 1),
                 QStringList({QStringLiteral("Cole"), QStringLiteral("Baker"), QStringLiteral("Adams")}));
        emit grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(grid.SortState(), QStringLiteral("name ASC"));

        // Another column keeps the direction, and takes the bold title.
        emit grid.horizontalHeader()->sectionClicked(1);
        // The direction was ASC, and the extra click on column 1 made it DESC. The click on column
        // 0 must carry DESC over, giving "candno DESC" and the numbers 3, 2, 1.
        emit grid.horizontalHeader()->sectionClicked(0);
        QCOMPARE(grid.SortState(), QStringLiteral("candno DESC"));
        QCOMPARE(Column(model, 0), QStringList({QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
        QVERIFY(grid.IsColumnBold(0));
        QVERIFY(!grid.IsColumnBold(1));
    }

    void calculatedColumnDoesNotSort()
    {
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.SetSortEnabled(true);
        grid.SetSortState(QStringLiteral("name"));
        // Setting the state may itself sort, so the count is taken afterwards and only a further
        // request would change it.
        const int sorts = model.Sorts;
        emit grid.horizontalHeader()->sectionClicked(2);
        QCOMPARE(model.Sorts, sorts);
        // The state was given as "name" with no direction and reads back with ASC added.
        QCOMPARE(grid.SortState(), QStringLiteral("name ASC"));
    }

    void sortDisabledIgnoresClicks()
    {
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        // Sorting is never enabled here, so this also fixes that a new grid has it off.
        emit grid.horizontalHeader()->sectionClicked(1);
        QCOMPARE(model.Sorts, 0);
        QCOMPARE(grid.SortFieldName(), QString());
    }

    void sortStateParsing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addRow("descending") << QStringLiteral("name DESC") << QStringLiteral("name") << true;
        QTest::addRow("ascending") << QStringLiteral("name ASC") << QStringLiteral("name") << false;
        // A field without a direction counts as ascending.
        QTest::addRow("field alone") << QStringLiteral("candno") << QStringLiteral("candno") << false;
    }

    void sortStateParsing()
    {
        QFETCH(QString, state);
        QFETCH(QString, field);
        QFETCH(bool, descending);
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        // Sorting is not enabled in this test: the state must be parsed and kept all the same.
        grid.SetSortState(state);
        QCOMPARE(grid.SortFieldName(), field);
        QCOMPARE(grid.SortDescending(), descending);
    }

    void ownSortStyleReplacesTheBoldTitle()
    {
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.SetSortDefaultStyle(false);
        QList<QPair<int, int>> marked;
        // The handler gets the column to mark and the one marked before. The first sort has no
        // predecessor and gives (1, -1); the second moves from column 1 to column 0 and gives (0,
        // 1).
        grid.SetOnSetSortStyle([&marked](int column, int last) { marked << qMakePair(column, last); });
        grid.SetSortState(QStringLiteral("name"));
        grid.SetSortState(QStringLiteral("candno"));
        QCOMPARE(marked, (QList<QPair<int, int>>({{1, -1}, {0, 1}})));
        QVERIFY(!grid.IsColumnBold(0));
    }

    // A refused edit is told once the editor has closed; an accepted one says nothing.
    void aRefusedEditIsTold()
    {
        TNumbersModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Runs one whole edit of the only cell. A failing QVERIFY in here leaves just the lambda,
        // not the test method.
        const auto type = [&grid, &model](const QString& text) {
            grid.setCurrentIndex(model.index(0, 0));
            grid.edit(model.index(0, 0));
            // Item views parent their cell editors to the viewport, so the search starts there.
            auto* editor = grid.viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            editor->setText(text);
            // What Return or leaving the cell does: the view commits the editor's text and closes it.
            QMetaObject::invokeMethod(&grid, "commitData", Q_ARG(QWidget*, editor));
            // Both slots are protected in the view, hence the call by name. The commit has to come
            // first, as closing discards the editor.
            QMetaObject::invokeMethod(
                &grid, "closeEditor", Q_ARG(QWidget*, editor), Q_ARG(QAbstractItemDelegate::EndEditHint, {}));
            QCoreApplication::processEvents();
            // The closed editor is only marked for deletion, and processEvents() does not surely
            // delete it. Without this the next findChild() could return the old editor.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // One answer is queued for the one box expected. The later edit to "12" is accepted and
        // needs none.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        type(QStringLiteral("abc"));
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("'abc' is not a valid integer value"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("7"));
        type(QStringLiteral("12"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("12"));
    }

    void doubleClickReportsTheGridCell()
    {
        TCandidateModel model;
        TTwDBGrid grid;
        grid.setModel(&model);
        grid.resize(400, 200);
        grid.show();
        // The cell's rectangle and the mouse event rely on a laid-out, visible window.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy clicks(&grid, &TTwDBGrid::DoubleClick);
        const QRect cell = grid.visualRect(model.index(1, 2));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicks.count(), 1);
        // The signal gives the column first, then the row, each one higher than in the model:
        // index (row 1, column 2) is reported as 3 and 2. Unequal numbers would expose a swap.
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        QCOMPARE(clicks.at(0).at(1).toInt(), 2);
    }
};

VT_QTEST_MAIN(TestTwDBGrid)
#include "TestTwDBGrid.moc"
