/*
 * Checks that dialogs use the window placements of a session for as long as the session's globals
 * own them, and that saved placements can be written to an ini object and read back by another
 * instance.
 */
#include <memory>

#include <QTest>

#include "foundation/MemIniFile.h"
#include "foundation/ui/FormSettingsList.h"
#include "foundation/ui/frmBaseDialog.h"
#include "model/Globals.h"
#include "model/ui/SessionDialogs.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

class TTestSessionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void placementsAreRegisteredWhileTheSessionHoldsThem();
    void placementsGoThroughTheUsersStore();
};

void TTestSessionDialogs::placementsAreRegisteredWhileTheSessionHoldsThem()
{
    TestSupport::TTempHome home;
    auto globals = std::make_unique<TGlobals>();
    auto placements = std::make_unique<TSessionFormPlacements>();
    // Taken before the move hands ownership to the globals; the list stays at this address until
    // they are destroyed.
    TFormSettingsList* list = &placements->List();
    globals->SetFormPlacements(std::move(placements));
    QCOMPARE(TfrmBaseDialog::FormSettings(), list);
    QCOMPARE(list->Section(), QStringLiteral("Forms"));
    QCOMPARE(list->Options(), TFormSettingsOptions(fsoForcePosition | fsoForceSize));
    // Destroying the globals destroys the placements too, and the dialogs' static pointer must
    // then be null rather than dangle.
    globals.reset();
    QCOMPARE(TfrmBaseDialog::FormSettings(), nullptr);
}

void TTestSessionDialogs::placementsGoThroughTheUsersStore()
{
    TSessionFormPlacements placements;
    TfrmBaseDialog dialog;
    dialog.setObjectName(QStringLiteral("frmSample"));
    dialog.setGeometry(40, 50, 300, 200);
    placements.List().SaveForm(QStringLiteral("TfrmSample"), &dialog);
    TMemIniFile ini;
    placements.WriteIni(ini);
    QVERIFY(ini.SectionExists(QStringLiteral("Forms")));

    TSessionFormPlacements read;
    // The second instance starts empty, so the one entry counted after ReadIni can only have come
    // from the ini.
    QCOMPARE(read.Count(), 0);
    read.ReadIni(ini);
    QCOMPARE(read.Count(), 1);
}

VT_QTEST_MAIN(TTestSessionDialogs)
#include "TestSessionDialogs.moc"
