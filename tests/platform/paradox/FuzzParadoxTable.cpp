/*
 * Reads many damaged copies of one Paradox table and accepts two outcomes, a full read or an
 * EParadoxError, within a time limit. The sound table and its memo file are written once and kept
 * in memory, and each round builds its copy from those bytes, so damage does not pile up. The
 * round number picks the kind of damage.
 */
#include <random>

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxTable.h"
#include "foundation/AnsiCodec.h"
#include "tests/support/ParadoxWriter.h"

// Damaged copies of a table, cut and with bytes changed at random (from a fixed seed, so that a failure repeats).
// Built with VT_SANITIZE=ON this runs under the address and undefined-behaviour sanitizers, which report any read
// past a buffer, in our code or where pxlib reads through the C library.
namespace
{
    using TestSupport::WriteParadoxTable;
    using Type = TParadoxFieldType;

    // Four kinds of damage take turns, so each gets 100 rounds.
    constexpr int Rounds = 400;
    // The limit covers opening the table and reading all its values, not the opening alone.
    constexpr qint64 SlowestOpenMs = 2000;

    QByteArray ReadAll(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteAll(const QString& name, const QByteArray& bytes)
    {
        // The file still holds the previous round's bytes, which may be more than the new ones, so
        // it must be emptied first.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Opens the table and reads every value of every row; false when it raised EParadoxError.
    bool ReadWholeTable(const QString& folder)
    {
        // Only EParadoxError is caught. Another exception leaves the function and fails the test,
        // so the reader may not let one through.
        try {
            TParadoxTable table(
                folder, QStringLiteral("fuzz"), [](QByteArrayView bytes) { return AnsiToString(bytes); });
            while (table.Next()) {
                for (int field = 0; field < table.Fields().size(); ++field) {
                    // The value is dropped because the call itself is the point: it makes the
                    // reader decode the field from the damaged bytes.
                    table.Value(field);
                }
            }
            return true;
        } catch (const EParadoxError&) {
            return false;
        }
    }

    TEST(TParadoxTableFuzz, DamagedCopiesRaiseErrorsAndNeverReadPastTheirBuffers)
    {
        QTemporaryDir dir;
        const QString table = dir.filePath(QStringLiteral("fuzz.db"));
        const QString memo = dir.filePath(QStringLiteral("fuzz.mb"));
        QList<QVariantList> rows;
        // In every fourth row the note has 400 characters, far more than the 20 given for its
        // column, so the memo file is really used.
        for (int i = 0; i < 80; ++i) {
            rows.append({QStringLiteral("row %1").arg(i),
                         i,
                         QDate(2000, 1, 1).addDays(i),
                         i * 0.5,
                         i % 2 == 0,
                         QString(i % 4 == 0 ? 400 : 3, u'm'),
                         QByteArray(2, char(i))});
        }
        WriteParadoxTable(table,
                          {{QStringLiteral("Name"), Type::pftAlpha, 24},
                           {QStringLiteral("Number"), Type::pftLong, 0},
                           {QStringLiteral("Day"), Type::pftDate, 0},
                           {QStringLiteral("Score"), Type::pftNumber, 0},
                           {QStringLiteral("Passed"), Type::pftLogical, 0},
                           {QStringLiteral("Notes"), Type::pftMemo, 20},
                           {QStringLiteral("Code"), Type::pftBytes, 2}},
                          rows);
        const QByteArray sound = ReadAll(table);
        const QByteArray soundMemo = ReadAll(memo);
        // If the undamaged table could not be read, the refusals below would prove nothing.
        ASSERT_TRUE(ReadWholeTable(dir.path()));
        const qsizetype headerSize = 2048;

        // The engine gives the same numbers everywhere, but the distribution may differ between
        // standard libraries, so a failing round repeats for certain only with the same library.
        std::mt19937 random(38);
        // Gives a number from 0 to limit - 1. A limit of 0 counts as 1 and gives 0, which keeps
        // the distribution's range valid.
        const auto below = [&](qsizetype limit) {
            return qsizetype(std::uniform_int_distribution<qint64>(0, qMax<qint64>(limit, 1) - 1)(random));
        };
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            QByteArray bytes = sound;
            QByteArray memoBytes = soundMemo;
            // Kind 0 cuts the table, 1 changes its first 0x100 bytes, 2 a wider span and 3 the
            // memo file. For kind 2, round 10 stays in the header (10 % 8 = 2), while round 14 may
            // hit the whole file (14 % 8 = 6).
            const int kind = round % 4;
            if (kind == 0) {
                // The new size is below the old one, so at least one byte is lost.
                bytes.truncate(below(bytes.size()));
            } else if (kind == 3) {
                for (int i = 0, n = 1 + int(below(8)); i < n; ++i) {
                    memoBytes[below(memoBytes.size())] = char(below(256));
                }
            } else {
                // Mostly the header, whose numbers pxlib trusts; sometimes the blocks.
                const qsizetype span = kind == 1 ? 0x100 : (round % 8 == 2 ? headerSize : bytes.size());
                for (int i = 0, n = 1 + int(below(4)); i < n; ++i) {
                    bytes[below(span)] = char(below(256));
                }
            }
            WriteAll(table, bytes);
            WriteAll(memo, memoBytes);
            QElapsedTimer timer;
            timer.start();
            const bool read = ReadWholeTable(dir.path());
            EXPECT_LT(timer.elapsed(), SlowestOpenMs);
            // A cut has to be refused. A changed byte may land in plain data or even get its old
            // value, so the other kinds may end either way.
            if (kind == 0) {
                EXPECT_FALSE(read) << "a table cut to " << bytes.size() << " bytes opened";
            }
        }
    }
} // namespace
