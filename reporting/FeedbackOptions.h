#pragma once

#include <array>

#include <QString>
#include <QStringList>

#include "reporting/FeedbackBands.h"

class TDatabaseIniFile;
class TExamSettings;

// The columns the percentile feedback table may show, in the order of their settings.
enum TFeedbackColumn : int
{
    fcYourScore,
    fcMaxScore,
    fcPassMark,
    fcPerformance,
    fcStation,
    fcResult,
    fcObjectives,
    fcNone
};

inline constexpr int FeedbackColumnCount = fcNone;

// Position i (from 0) holds the kind shown in table column i + 1, fcNone and an empty heading past the last.
using TFeedbackColumns = std::array<TFeedbackColumn, FeedbackColumnCount>;
using TFeedbackHeaders = std::array<QString, FeedbackColumnCount>;

// One column kind of the percentile feedback table.
struct TFeedbackColumnSetting
{
    // The table column (from 0); -1 when the kind is not shown.
    int Position = -1;
    // Pixels of the options dialog's grid.
    int Width = 0;
    QString Heading;
};

// How the feedback reports word and lay out what candidates receive: the percentile report's title, caption,
// introduction, band sentences and table columns, the narrative report's summary-page header and the special
// report's explanatory and footer texts. Kept in the application settings, sections "Feedback" and "Special";
// the options dialog edits one and every feedback report reads one while it prints.
class TFeedbackOptions final
{
public:
    static const QString Section;
    static const QString SpecialSection;
    // Memo texts keep at most this many lines.
    static constexpr int MaxLines = 30;
    // The options dialog's column grid as designed: widths are pixels of it.
    static constexpr int GridWidth = 560;
    static constexpr int GridLineWidth = 1;

    // The defaults; the topics label names the objectives column.
    explicit TFeedbackOptions(const QString& topicsLabel = QStringLiteral("Learning Objective"));

    // Every setting from the store, each missing key giving its default; a width missing gives an equal share of
    // the grid among the columns shown. A memo none of whose keys exist keeps its lines.
    void Load(const TDatabaseIniFile& ini);
    // The options of the session's application settings (the defaults without a store).
    static TFeedbackOptions FromSession(const TDatabaseIniFile* appIni, const TExamSettings& labels);
    // Writes every setting (the headings of shown columns only, a hidden column keeping its stored heading) and
    // then stores the changes, also when a write failed. Memos keep their first MaxLines lines; stored keys past
    // a memo's lines are deleted.
    void Save(TDatabaseIniFile& ini) const;

    // The name a kind carries in the options grid: "Your Score" ... "Result", and the plural of the topics label.
    QString ColumnName(TFeedbackColumn kind) const;
    // The kinds and headings by table column.
    TFeedbackColumns FeedbackColumns() const;
    TFeedbackHeaders FeedbackHeaders() const;
    int ShownColumnCount() const;
    // The width every column gets when the grid is shared equally among count columns.
    static int EqualWidth(int count);

    // A kind newly shown becomes the last column.
    void ShowColumn(TFeedbackColumn kind);
    // The kind leaves the table and the columns after it move one place left; false (nothing changed) when it is
    // the only column shown or is not shown.
    bool HideColumn(TFeedbackColumn kind);

    // The sentence of a band: Upper, Middle, Lower or Bottom.
    QString BandText(TFeedbackBand band) const;

    TFeedbackColumnSetting& Column(TFeedbackColumn kind);
    const TFeedbackColumnSetting& Column(TFeedbackColumn kind) const;

    QString Title = QStringLiteral("Candidate Feedback Report");
    QString Candidate = QStringLiteral("Candidate");
    bool KeyBelow = false;
    bool ShowTotal = true;
    // Learning objectives cut to this many letters; 0 shows them whole.
    int ObjectiveLetters = 0;
    QString Upper = QStringLiteral("the top 25% of candidates.");
    QString Middle = QStringLiteral("the middle 50% of candidates.");
    QString Lower = QStringLiteral("the lower 25% of candidates, but not in the bottom 5%.");
    QString Bottom = QStringLiteral("the bottom 5% of candidates.");
    // The percentile report's introduction and description.
    QStringList HeaderLines;
    QStringList DescriptionLines;
    // The narrative report's summary-page header.
    QStringList SummaryLines;
    // The special report's texts above the chart and under it.
    QStringList ExplanatoryLines;
    QStringList FooterLines;

private:
    std::array<TFeedbackColumnSetting, FeedbackColumnCount> FColumns;
    QString FObjectivesName;
};
