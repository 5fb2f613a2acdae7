/*
 * Holds the settings of the candidates' feedback report and moves them to and from a
 * database-backed ini store. The constructor sets usable defaults, and Load uses the current texts
 * or the column table as fallback for keys that are not stored. A column's Position is its place
 * in the grid, with a negative value for a hidden one; FeedbackColumns and FeedbackHeaders turn
 * these positions into arrays in grid order. ShowColumn and HideColumn keep positions that run
 * without gaps from 0 that way, and neither changes any width.
 */
#include "reporting/FeedbackOptions.h"

#include <algorithm>

#include <QScopeGuard>

#include "foundation/DatabaseErrors.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Plurals.h"
#include "model/ExamSettings.h"

namespace
{
    struct TColumnKeys
    {
        // The stem of the position ("...Col"), width ("...Width") and heading keys.
        const char* Stem;
        // Null where the name comes from the topics label instead; ColumnName answers that case
        // before it looks here.
        const char* Name;
        // The place in the grid from 0, or -1 for a column hidden by default.
        int DefaultPosition;
    };

    // Indexed by the enumerator, so the rows must stay in the order of TFeedbackColumn. The stems
    // are part of the stored keys; renaming one loses the settings saved under it.
    constexpr std::array<TColumnKeys, FeedbackColumnCount> ColumnKeys = {{
        {"YourScore", "Your Score", 0},
        {"MaxScore", "Max Score", 1},
        {"PassMark", "Pass Mark", -1},
        {"Performance", "Performance", 2},
        {"Station", "Station", 3},
        {"Result", "Result", -1},
        {"Objectives", nullptr, -1},
    }};

    // Without a suffix this is the key of the heading; for the pass mark the three keys are
    // PassMark, PassMarkCol and PassMarkWidth.
    QString Key(TFeedbackColumn kind, const char* suffix = "")
    {
        return QLatin1String(ColumnKeys[kind].Stem) + QLatin1String(suffix);
    }

    constexpr std::array<TFeedbackColumn, FeedbackColumnCount> Kinds =
        {fcYourScore, fcMaxScore, fcPassMark, fcPerformance, fcStation, fcResult, fcObjectives};
} // namespace

const QString TFeedbackOptions::Section = QStringLiteral("Feedback");
const QString TFeedbackOptions::SpecialSection = QStringLiteral("Special");

TFeedbackOptions::TFeedbackOptions(const QString& topicsLabel)
    : HeaderLines {QStringLiteral(
                       "This report shows your performance in the examination relative to the other candidates."),
                   QStringLiteral("The symbols in the column headed 'Performance' indicate that you are in")}
    , FObjectivesName(Pluralise(topicsLabel))
{
    for (const TFeedbackColumn kind : Kinds) {
        Column(kind).Position = ColumnKeys[kind].DefaultPosition;
        Column(kind).Heading = ColumnName(kind);
    }
    // The width needs all positions set first, as it is shared out by the number of shown columns:
    // four by default. Hidden columns get the same width, so they have one when they are shown
    // later.
    const int width = EqualWidth(ShownColumnCount());
    for (TFeedbackColumnSetting& column : FColumns) {
        column.Width = width;
    }
}

// Without an ini the constructor's defaults are the answer, so callers need no case of their own
// for it.
TFeedbackOptions TFeedbackOptions::FromSession(const TDatabaseIniFile* appIni, const TExamSettings& labels)
{
    TFeedbackOptions options(labels.TopicsLabel);
    if (appIni != nullptr) {
        options.Load(*appIni);
    }
    return options;
}

void TFeedbackOptions::Load(const TDatabaseIniFile& ini)
{
    Title = ini.ReadString(Section, QStringLiteral("Title"), Title);
    Candidate = ini.ReadString(Section, QStringLiteral("Candidate"), Candidate);
    KeyBelow = ini.ReadBool(Section, QStringLiteral("KeyBelow"), KeyBelow);
    ShowTotal = ini.ReadBool(Section, QStringLiteral("ShowTotal"), ShowTotal);
    ObjectiveLetters = ini.ReadInteger(Section, QStringLiteral("ObjectiveLetters"), ObjectiveLetters);
    Upper = ini.ReadString(Section, QStringLiteral("Upper"), Upper);
    Middle = ini.ReadString(Section, QStringLiteral("Middle"), Middle);
    Lower = ini.ReadString(Section, QStringLiteral("Lower"), Lower);
    Bottom = ini.ReadString(Section, QStringLiteral("Bottom"), Bottom);
    for (const TFeedbackColumn kind : Kinds) {
        // Unlike the texts above, position and heading fall back to the table's defaults and not
        // to the current values, so loading into a changed object resets columns that have no
        // stored keys.
        Column(kind).Position = ini.ReadInteger(Section, Key(kind, "Col"), ColumnKeys[kind].DefaultPosition);
        Column(kind).Heading = ini.ReadString(Section, Key(kind), ColumnName(kind));
    }
    // Counted after the loop above, because the fallback width depends on how many of the loaded
    // columns are shown.
    const int width = EqualWidth(ShownColumnCount());
    for (const TFeedbackColumn kind : Kinds) {
        Column(kind).Width = ini.ReadInteger(Section, Key(kind, "Width"), width);
    }
    ini.ReadLines(Section, QStringLiteral("Header"), HeaderLines, MaxLines);
    ini.ReadLines(Section, QStringLiteral("Description"), DescriptionLines, MaxLines);
    ini.ReadLines(Section, QStringLiteral("Summary"), SummaryLines, MaxLines);
    ini.ReadLines(SpecialSection, QStringLiteral("Header"), ExplanatoryLines, MaxLines);
    ini.ReadLines(SpecialSection, QStringLiteral("Footer"), FooterLines, MaxLines);
}

void TFeedbackOptions::Save(TDatabaseIniFile& ini) const
{
    // What was written before a failure still reaches the database.
    auto flush = qScopeGuard([&ini] { DropErrorsOf([&ini] { ini.UpdateFile(); }); });
    ini.WriteString(Section, QStringLiteral("Title"), Title);
    ini.WriteString(Section, QStringLiteral("Candidate"), Candidate);
    ini.WriteBool(Section, QStringLiteral("KeyBelow"), KeyBelow);
    ini.WriteBool(Section, QStringLiteral("ShowTotal"), ShowTotal);
    ini.WriteInteger(Section, QStringLiteral("ObjectiveLetters"), ObjectiveLetters);
    ini.WriteString(Section, QStringLiteral("Upper"), Upper);
    ini.WriteString(Section, QStringLiteral("Middle"), Middle);
    ini.WriteString(Section, QStringLiteral("Lower"), Lower);
    ini.WriteString(Section, QStringLiteral("Bottom"), Bottom);
    for (const TFeedbackColumn kind : Kinds) {
        ini.WriteInteger(Section, Key(kind, "Col"), Column(kind).Position);
    }
    for (const TFeedbackColumn kind : Kinds) {
        // The heading of a hidden column is not written, so a heading stored earlier stays and is
        // read again by the next Load.
        if (Column(kind).Position >= 0) {
            ini.WriteString(Section, Key(kind), Column(kind).Heading);
        }
    }
    for (const TFeedbackColumn kind : Kinds) {
        ini.WriteInteger(Section, Key(kind, "Width"), Column(kind).Width);
    }
    // The lists are cut to the same limit that is passed for writing; lines beyond MaxLines are
    // not stored.
    ini.WriteLines(Section, QStringLiteral("Header"), HeaderLines.mid(0, MaxLines), MaxLines);
    ini.WriteLines(Section, QStringLiteral("Description"), DescriptionLines.mid(0, MaxLines), MaxLines);
    ini.WriteLines(Section, QStringLiteral("Summary"), SummaryLines.mid(0, MaxLines), MaxLines);
    ini.WriteLines(SpecialSection, QStringLiteral("Header"), ExplanatoryLines.mid(0, MaxLines), MaxLines);
    ini.WriteLines(SpecialSection, QStringLiteral("Footer"), FooterLines.mid(0, MaxLines), MaxLines);
    // Dismissed before the regular save, so that the store is not saved twice and a failure of
    // this save reaches the caller.
    flush.dismiss();
    ini.UpdateFile();
}

QString TFeedbackOptions::ColumnName(TFeedbackColumn kind) const
{
    // Must come before the table lookup, whose name for this column is null.
    if (kind == fcObjectives) {
        return FObjectivesName;
    }
    return kind >= 0 && kind < fcNone ? QLatin1String(ColumnKeys[kind].Name) : QString();
}

TFeedbackColumns TFeedbackOptions::FeedbackColumns() const
{
    TFeedbackColumns columns;
    // Places that no column claims keep fcNone.
    columns.fill(fcNone);
    for (const TFeedbackColumn kind : Kinds) {
        const int position = Column(kind).Position;
        // Skips hidden columns and stored positions beyond the array. When two columns claim one
        // place, the later one in Kinds wins; FeedbackHeaders walks the same order, so heading and
        // column still match.
        if (position >= 0 && position < FeedbackColumnCount) {
            columns[position] = kind;
        }
    }
    return columns;
}

TFeedbackHeaders TFeedbackOptions::FeedbackHeaders() const
{
    TFeedbackHeaders headers;
    for (const TFeedbackColumn kind : Kinds) {
        const int position = Column(kind).Position;
        if (position >= 0 && position < FeedbackColumnCount) {
            headers[position] = Column(kind).Heading;
        }
    }
    return headers;
}

int TFeedbackOptions::ShownColumnCount() const
{
    int count = 0;
    for (const TFeedbackColumnSetting& column : FColumns) {
        if (column.Position >= 0) {
            ++count;
        }
    }
    return count;
}

int TFeedbackOptions::EqualWidth(int count)
{
    // Stored settings may show no column at all; the grid then still has its width.
    return GridWidth / std::max(count, 1) - 2 * GridLineWidth;
}

void TFeedbackOptions::ShowColumn(TFeedbackColumn kind)
{
    // The column is still hidden while it is counted, so with three shown at 0 to 2 it gets 3, the
    // next free place. A column already shown keeps its place.
    if (Column(kind).Position < 0) {
        Column(kind).Position = ShownColumnCount();
    }
}

bool TFeedbackOptions::HideColumn(TFeedbackColumn kind)
{
    const int position = Column(kind).Position;
    // The last shown column cannot be hidden, so the grid never becomes empty through this method.
    if (position < 0 || ShownColumnCount() <= 1) {
        return false;
    }
    // Set to -1 before the loop, so the column itself is not moved by it. Hiding Max Score at 1 in
    // the default layout moves Performance from 2 to 1 and Station from 3 to 2.
    Column(kind).Position = -1;
    for (TFeedbackColumnSetting& column : FColumns) {
        if (column.Position >= position) {
            --column.Position;
        }
    }
    return true;
}

QString TFeedbackOptions::BandText(TFeedbackBand band) const
{
    switch (band) {
    case fbUpper:
        return Upper;
    case fbMiddle:
        return Middle;
    case fbLower:
        return Lower;
    case fbBottom:
        return Bottom;
    }
    // Reached only by a value that is none of the four bands.
    return QString();
}

TFeedbackColumnSetting& TFeedbackOptions::Column(TFeedbackColumn kind)
{
    return FColumns.at(static_cast<std::size_t>(kind));
}

const TFeedbackColumnSetting& TFeedbackOptions::Column(TFeedbackColumn kind) const
{
    return FColumns.at(static_cast<std::size_t>(kind));
}
