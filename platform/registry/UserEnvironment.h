#pragma once

#include <QString>

// Sets a variable of the user's persistent environment:
// - the string value of that name in the user key "Environment" of the registry stand-in, kept exactly;
// - the file "environment.d/60-<company>-<name>.conf" in the user's configuration folder (XDG_CONFIG_HOME), which
//   the systemd user manager reads for new login sessions; written atomically as one double-quoted assignment,
//   so that line breaks, quotes and "$" survive that format's unquoting and variable expansion;
// - the variable in this process's own environment.
// The name must be a shell variable name (letters, digits and "_", not starting with a digit), because it becomes
// part of a file name and of an assignment. False when the name is not one or any of the three steps fails.
bool SetUserEnvironmentVariable(const QString& name, const QString& value);

// The file of the user's environment.d folder that holds the variable.
QString UserEnvironmentFileName(const QString& name);

// The assignment line as the environment.d format reads it back to exactly the value.
QString EnvironmentAssignment(const QString& name, const QString& value);
