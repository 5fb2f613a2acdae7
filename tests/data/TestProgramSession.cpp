#include <gtest/gtest.h>

#include "data/ProgramSession.h"
#include "tests/support/DialectTest.h"

namespace
{
    struct TNameCase
    {
        const char* Title;
        QString UserName;
        QString Computer;
        // What the name tells back: a user's name too long for 63 bytes as its beginning with the key of the whole
        // name, and a computer's name too long for the rest as its beginning and its end, cut to whole characters.
        QString ToldUserName;
        QString ToldComputer;
        QString ToldComputerEnd {};
    };

    QList<TNameCase> NameCases()
    {
        const QString grin = QStringLiteral("\U0001F600");
        return {
            {"plain", QStringLiteral("Clerk"), QStringLiteral("exam-office-2"), {}, {}},
            {"separators and escapes", QStringLiteral("O'Neil / 100%*"), QStringLiteral("pc;x='y'\\"), {}, {}},
            {"letters beyond ASCII", QStringLiteral("Zoë Ångström"), QStringLiteral("Büro-3"), {}, {}},
            {"long", QString(40, u'u'), QString(60, u'c'), QString(19, u'u'), QString(11, u'c'), QString(5, u'c')},
            // "ë" takes 6 bytes encoded, "日" 9: three of one before the key, one of the other before the mark, and
            // none after it.
            {"long beyond ASCII",
             QString(20, u'ë'),
             QString(10, u'日'),
             QString(3, u'ë'),
             QString(1, u'日'),
             QStringLiteral("")},
            {"a long computer's name",
             QStringLiteral("Administrator"),
             QStringLiteral("osce-examination-room-workstation-01"),
             {},
             QStringLiteral("osce-examination-room"),
             QStringLiteral("station-01")},
            {"twenty Greek letters at a long computer's name",
             QStringLiteral("Χαραλαμποπουλουδάκης"),
             QStringLiteral("exam-office-laptop-07"),
             QStringLiteral("Χαρ"),
             QStringLiteral("exam-office-"),
             QStringLiteral("op-07")},
            // A character beyond the basic plane is never cut in half; a short computer name leaves the user more.
            {"long beyond the basic plane", grin.repeated(10), QStringLiteral("pc"), grin.repeated(2), {}},
            {"twenty Greek letters",
             QStringLiteral("Αλεξάνδρα Παπαδοπούλ"),
             QStringLiteral("vm"),
             QStringLiteral("Αλεξά"),
             {}},
        };
    }

    class TProgramSessionTest : public TestSupport::TDialectTest
    {
    };

    // A session's name is printable ASCII within the 63 bytes the server keeps, and the server gives it back whole:
    // the names read back as given, or cut to whole characters.
    TEST_P(TProgramSessionTest, ANameReadsBackFromTheServerAsGiven)
    {
        QSqlDatabase other = Database().OpenConnection();
        for (const TNameCase& row : NameCases()) {
            SCOPED_TRACE(row.Title);
            const TProgramSession session {QStringLiteral("0badcafe"), row.UserName, row.Computer};
            const QString name = ProgramSessionName(session);
            EXPECT_LE(name.toUtf8().size(), 63) << name.toStdString();
            for (const QChar c : name) {
                EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << name.toStdString();
            }
            Dialect().SetApplicationName(other, name);
            QString stored = name;
            if (Kind() == TSqlDialectKind::skPostgreSQL) {
                stored.clear();
                for (const TSqlSession& listed : Dialect().ConnectedSessions(Db())) {
                    if (!listed.Own) {
                        stored = listed.Application;
                    }
                }
                EXPECT_EQ(stored, name);
            }
            const std::optional<TProgramSession> told = ProgramSessionOf(stored);
            ASSERT_TRUE(told.has_value());
            EXPECT_EQ(told->Run, session.Run);
            EXPECT_EQ(told->UserName, row.ToldUserName.isNull() ? row.UserName : row.ToldUserName);
            EXPECT_EQ(told->UserNameKey,
                      row.ToldUserName.isNull() ? QString() : ProgramUserNameKey(row.UserName.toUpper()));
            EXPECT_EQ(told->Computer, row.ToldComputer.isNull() ? row.Computer : row.ToldComputer);
            EXPECT_EQ(told->ComputerCut, !row.ToldComputer.isNull());
            EXPECT_EQ(told->ComputerEnd, row.ToldComputerEnd);
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TProgramSessionTest);

    TEST(ProgramSession, NamesThisProgramDidNotMakeStandForNoSession)
    {
        for (const char* name : {"",
                                 "Vantrel",
                                 "psql",
                                 "pg_dump",
                                 "Vantrel/0badcafe/Clerk",
                                 "Vantrel/0badcafe/Clerk/pc/more",
                                 "Vantrel/nothex!!/Clerk/pc",
                                 "Vantrel/0bad/Clerk/pc",
                                 "Vantrel/0badcafe/Cle*rk/pc",
                                 "Vantrel/0badcafe/Clerk/p*c*1",
                                 "Other/0badcafe/Clerk/pc"}) {
            EXPECT_FALSE(ProgramSessionOf(QString::fromUtf8(name)).has_value()) << name;
        }
        EXPECT_EQ(ThisProgramRun(), ThisProgramRun());
        EXPECT_TRUE(ProgramSessionOf(ProgramSessionName({ThisProgramRun(), QStringLiteral("a"), QStringLiteral("b")}))
                        .has_value());
    }
} // namespace
