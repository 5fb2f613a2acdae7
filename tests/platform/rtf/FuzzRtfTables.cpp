#include <random>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTextDocument>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

// Damaged table-heavy documents generated from fixed seeds (document n from seed n, so that a failure repeats):
// rows whose cells carry merge marks across and down, edges that differ from row to row, go backwards or lie far
// out, nested table words, cell and row marks without their definitions, and documents cut short. Each is read,
// written and read again; none may end the program, and each reads back with the text it read. Built with
// VT_SANITIZE=ON this runs under the address and undefined-behaviour sanitizers. VT_RTF_FUZZ_SECONDS lengthens the run
// (a few seconds by default).
namespace
{
    constexpr qint64 DefaultRunMs = 3000;
    constexpr int FewestDocuments = 2000;

    class TTableDocument final
    {
    public:
        explicit TTableDocument(unsigned seed)
            : FRandom(seed)
        {}

        QByteArray Make()
        {
            QByteArray rtf = "{\\rtf1\\ansi Before\\par ";
            for (int table = 0, tables = 1 + Below(3); table < tables; ++table) {
                Table(rtf);
                if (Chance(50)) {
                    rtf += "\\pard Between\\par ";
                }
            }
            rtf += "\\pard After\\par}";
            if (Chance(30)) {
                rtf.truncate(Below(int(rtf.size())));
            }
            return rtf;
        }

    private:
        int Below(int limit)
        {
            return std::uniform_int_distribution<int>(0, qMax(limit, 1) - 1)(FRandom);
        }

        bool Chance(int percent)
        {
            return Below(100) < percent;
        }

        // Written as they come, far beyond what a twips count holds too: the reader must bound them.
        qint64 Edge(qint64 previous)
        {
            switch (Below(10)) {
            case 0:
                return -Below(5000);
            case 1:
                return previous; // the same edge again
            case 2:
                return previous - Below(3000);
            case 3:
                return Below(2) == 0 ? 0 : (Below(2) == 0 ? 2147483647 : 99999999999LL);
            case 4:
                return previous + Below(30); // a pixel apart
            default:
                return previous + 200 + Below(3000);
            }
        }

        void Table(QByteArray& rtf)
        {
            const int rows = 1 + Below(8);
            QList<qint64> edges; // a grid the rows mostly share, so that merges have columns to span
            qint64 edge = 0;
            for (int cell = 0, cells = 1 + Below(7); cell < cells; ++cell) {
                edge = Edge(edge);
                edges.append(edge);
            }
            for (int row = 0; row < rows; ++row) {
                Row(rtf, edges);
            }
        }

        void Row(QByteArray& rtf, const QList<qint64>& shared)
        {
            static const char* const Marks[] = {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg"};
            if (!Chance(5)) {
                rtf += "\\trowd";
            }
            if (Chance(30)) {
                rtf += "\\trgaph" + QByteArray::number(Below(400) - 100) + "\\trbrdrt\\brdrs";
            }
            const int cells = Chance(70) ? int(shared.size()) : Below(int(shared.size()) + 3);
            qint64 edge = 0;
            for (int cell = 0; cell < cells; ++cell) {
                for (const char* mark : Marks) {
                    if (Chance(25)) {
                        rtf += mark;
                    }
                }
                edge = cell < shared.size() && Chance(75) ? shared.at(cell) : Edge(edge);
                rtf += "\\cellx" + QByteArray::number(edge);
            }
            if (Chance(10)) {
                rtf += "\\pard"; // a row whose cells lose their \intbl
            } else {
                rtf += "\\intbl";
            }
            const int texts = Chance(75) ? cells : Below(cells + 4);
            for (int cell = 0; cell < texts; ++cell) {
                Cell(rtf);
            }
            if (Chance(8)) {
                rtf += "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}";
            }
            rtf += Chance(10) ? "\\nestrow " : (Chance(95) ? "\\row " : " ");
        }

        void Cell(QByteArray& rtf)
        {
            if (Chance(70)) {
                rtf += " c" + QByteArray::number(Below(100));
            }
            if (Chance(10)) {
                rtf += "\\par p";
            }
            if (Chance(10)) {
                rtf += "{\\b bold";
                if (Chance(50)) {
                    rtf += "\\cell"; // a cell mark inside a group
                }
                rtf += "}";
            }
            if (Chance(8)) {
                // A table nested in the cell.
                rtf += "\\itap2 n\\nestcell m\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\clmgf\\cellx900"
                       "\\clmrg\\cellx1300\\nestrow}{\\nonesttables\\par}\\itap1";
            }
            if (Chance(4)) {
                rtf += "\\page";
            }
            rtf += Chance(8) ? "\\nestcell" : "\\cell";
        }

        std::mt19937 FRandom;
    };

    // The document's text, control characters aside (the tabs that join cells past the widest row a table may
    // have, for one) but for its line breaks: a cell gained or lost shows as one.
    QString Text(const QTextDocument& doc)
    {
        QString text = doc.toPlainText();
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\n'; });
        return text;
    }

    qint64 RunMs()
    {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VT_RTF_FUZZ_SECONDS", &ok);
        return ok && seconds > 0 ? qint64(seconds) * 1000 : DefaultRunMs;
    }

    TEST(TRtfTableFuzz, DamagedTablesAreReadWrittenAndReadAgain)
    {
        const qint64 runMs = RunMs();
        QElapsedTimer timer;
        timer.start();
        unsigned documents = 0;
        for (; documents < FewestDocuments || timer.elapsed() < runMs; ++documents) {
            const QByteArray rtf = TTableDocument(documents).Make();
            SCOPED_TRACE(rtf.toStdString());
            QTextDocument doc;
            TRtfReader::Read(rtf, doc);
            const QByteArray written = TRtfWriter::Write(doc);
            QTextDocument again;
            TRtfReader::Read(written, again);
            // What the reader made the writer writes so that it reads back as it reads: the same text, the same cells.
            ASSERT_EQ(Text(again), Text(doc)) << "document " << documents << ", written as " << written.toStdString();
        }
        RecordProperty("documents", int(documents));
    }
} // namespace
