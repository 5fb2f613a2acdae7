#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/ui/MessageBox.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "tests/support/QtTestMain.h"

// The model's prompt as message boxes: answers mapped both ways, own captions on the right buttons.
class TTestMessagePrompt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();
    void captionsGoOnTheirButtons();
    void anAnswerNotOfferedIsTheEscapeButton();
};

void TTestMessagePrompt::init()
{
    TMessageBox::ResetCounters();
}

void TTestMessagePrompt::answers_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("expected");
    QTest::addRow("yes") << int(QMessageBox::Yes) << int(pbYes);
    QTest::addRow("no") << int(QMessageBox::No) << int(pbNo);
    QTest::addRow("all") << int(QMessageBox::SaveAll) << int(pbAll);
    QTest::addRow("no to all") << int(QMessageBox::NoToAll) << int(pbNoToAll);
}

void TTestMessagePrompt::answers()
{
    QFETCH(int, preset);
    QFETCH(int, expected);
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    TMessageBox::SetNextAnswers({static_cast<QMessageBox::StandardButton>(preset)});
    QCOMPARE(int(PromptQuestion(QStringLiteral("Overwrite?"), {pbYes, pbNo, pbAll, pbNoToAll})), expected);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Overwrite?"));
}

void TTestMessagePrompt::captionsGoOnTheirButtons()
{
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    QStringList seen;
    QTimer::singleShot(0, this, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        seen << box->button(QMessageBox::Retry)->text() << box->button(QMessageBox::Cancel)->text()
             << box->button(QMessageBox::SaveAll)->text() << box->defaultButton()->text() << box->text();
        box->button(QMessageBox::Retry)->click();
    });
    const TPromptButton answer = PromptQuestion(QStringLiteral("The reader is not ready."),
                                                {pbRetry, pbCancel, pbAll},
                                                pbCancel,
                                                {{pbRetry, QStringLiteral("Try again")}});
    QCOMPARE(answer, pbRetry);
    const QString cancel = QMessageBox().addButton(QMessageBox::Cancel)->text();
    QCOMPARE(seen,
             (QStringList {QStringLiteral("Try again"),
                           cancel,
                           QStringLiteral("All"),
                           cancel,
                           QStringLiteral("The reader is not ready.")}));
}

void TTestMessagePrompt::anAnswerNotOfferedIsTheEscapeButton()
{
    TMessagePrompt prompt;
    TPromptScope scope(prompt);
    TMessageBox::SetNextAnswers({QMessageBox::NoButton});
    QCOMPARE(PromptQuestion(QStringLiteral("Save?"), {pbYes, pbNo, pbCancel}), pbCancel);
}

VT_QTEST_MAIN(TTestMessagePrompt)
#include "TestMessagePrompt.moc"
