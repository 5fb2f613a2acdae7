#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"

struct TPictureSizePolicy;
class TExamSettings;

// How the options dialog's controls show stored values and what they store back.

// The picture compression as its controls hold it: the check box, the action list's entry (-1: none chosen) and the
// size in megabytes.
struct TCompressionControls
{
    bool Enabled = false;
    int ActionIndex = -1;
    double SizeMB = 0;

    bool operator==(const TCompressionControls&) const = default;
};

TCompressionControls CompressionControls(const TPictureSizePolicy& policy);
// The action is 0 with the box unticked, else the entry + 1 (the default action when none is chosen); the size is
// stored in kilobytes, rounded.
TPictureSizePolicy CompressionPolicy(const TCompressionControls& controls);

// The shading track bar runs from 0 (black) to 255 (none); a position is the grey with red, green and blue at it.
inline constexpr int ShadingMaximum = 255;
int ShadingColour(int position);
// The position of a stored colour: its lowest byte.
int ShadingPosition(int colour);

// A stored colour value holds red in its lowest byte, then green and blue.
QColor ColourOfValue(int value);
int ValueOfColour(const QColor& colour);

// An action list's entry i stands for the action i + 1; a stored maNone leaves the list without an entry, and a
// list without one stores maNone.
int MultipleActionIndex(TMultipleAction action);
TMultipleAction MultipleActionOfIndex(int index);

// The entries of the examiner and role-player lists, and those of the combined list named by the terms.
QStringList MultipleActionEntries();
QStringList CombinedActionEntries(const TExamSettings& labels);

// A font box: "10 pt. Arial Bold Italic", drawn in the font itself but never above 24 points.
inline constexpr int FontBoxMaximumSize = 24;
QString FontBoxText(const QFont& font);
QFont FontBoxFont(const QFont& font);

// The log-on box may be changed while log-on is off, or by a user who may edit users.
bool LogonEditable(bool logon, bool canEditUser);

// Which controls of the examiners page are enabled: the scoring groups follow the read box; an action list also
// needs "Keep all" for its kind of person.
struct TExaminerControls
{
    bool ScoringGroups = false;
    bool ExaminerActions = false;
    bool RolePlayerActions = false;

    bool operator==(const TExaminerControls&) const = default;
};

TExaminerControls ExaminerControls(bool readExaminerNo, bool multipleExaminers, bool multipleRolePlayers);

// The captions named by the term labels and the company name.
struct TOptionCaptions
{
    QString ExamsGroup;
    QString ShowStyles;
    QString ShowDeleted;
    QString AutoExamMaxScore;
    QString QuestionsGroup;
    QString KeepTogether;
    QString EnhancedScoring;
    QString ReadExaminerNo;
    QString ScoringGroup;
    QString ExaminerGroup;
    QString SingleExaminer;
    QString MultipleExaminers;
    QString RolePlayerGroup;
    QString SingleRolePlayer;
    QString MultipleRolePlayers;
    QString ExaminerRolePlayerGroup;
    QString LegacyDesigner;
};

TOptionCaptions OptionCaptions(const TExamSettings& labels, const QString& companyName);
