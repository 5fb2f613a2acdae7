#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The program's command-line switches, matched exactly: "/d <file>" logs every path-tag expansion to the file
// (the next argument, so "/d log.txt /h" is a log file plus /h), "/h" turns on the help-context designer.
// Other arguments are kept in order.
class TCommandLineSwitches final
{
public:
    // arguments as QCoreApplication::arguments() gives them, the program first.
    explicit TCommandLineSwitches(const QStringList& arguments);

    std::optional<QString> TagLogFile() const;
    bool HelpContextDesigner() const;
    // "/x": the definition list offers editing a definition's SQL text.
    bool DefinitionSqlEditing() const;
    QStringList OtherArguments() const;

    // Switches the path-tag log on when "/d" named a file.
    void StartTagLog() const;

private:
    std::optional<QString> FTagLogFile;
    bool FHelpContextDesigner = false;
    bool FDefinitionSqlEditing = false;
    QStringList FOtherArguments;
};
