/*
 * Sorts the arguments once, in the constructor, into switches and the rest, so the accessors only
 * hand out what was found. Parsing starts nothing: the tag log begins when StartTagLog is called.
 */
#include "foundation/CommandLineSwitches.h"

#include "foundation/PathTagLog.h"

TCommandLineSwitches::TCommandLineSwitches(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("/d")) {
            // A "/d" that comes last or before a blank argument names no file; the blank one is
            // then kept among the other arguments. Of several "/d" files the last one counts.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).trimmed().isEmpty()) {
                FTagLogFile = arguments.at(++i).trimmed();
            }
        } else if (argument == QStringLiteral("/h")) {
            FHelpContextDesigner = true;
        } else if (argument == QStringLiteral("/x")) {
            FDefinitionSqlEditing = true;
        } else {
            FOtherArguments.append(argument);
        }
    }
}

std::optional<QString> TCommandLineSwitches::TagLogFile() const
{
    return FTagLogFile;
}

bool TCommandLineSwitches::HelpContextDesigner() const
{
    return FHelpContextDesigner;
}

bool TCommandLineSwitches::DefinitionSqlEditing() const
{
    return FDefinitionSqlEditing;
}

QStringList TCommandLineSwitches::OtherArguments() const
{
    return FOtherArguments;
}

void TCommandLineSwitches::StartTagLog() const
{
    if (FTagLogFile) {
        TPathTagLog::Start(*FTagLogFile);
    }
}
