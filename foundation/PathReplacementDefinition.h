#pragma once

#include <QString>

// One row of the path tag table.
struct TPathReplacementDefinition
{
    // How the value is obtained: 0 and above a standard folder (numbered as the shell folders the stored names
    // were written with), below 0 one of the codes of TPathTagId.
    int Id = 0;
    QString Name;            // the tag, percent signs included, e.g. "%AppDir%"
    QString Value;           // the expanded value, filled when the table is built
    bool SkipEncode = false; // the row takes no part in reverse expansion
};

// The negative Id codes of the tag table.
enum TPathTagId : int
{
    ptiEnvironment = -1,   // the environment variable named by the tag
    ptiVersionString = -2, // the string of that name from the program's version block
    ptiAppDir = -3,        // the program's folder, with a trailing separator
    ptiAppName = -4,       // the program's file name without folder and extension
    ptiUserName = -5,      // the logged-on user's name
    ptiMajorVersion = -6,  // field 0 of the product version, leading zeros stripped
    ptiMinorVersion = -7,  // field 1 of the product version, likewise
    ptiTempDir = -8,       // the temporary folder
    ptiFileDate = -9       // the program file's last-write date and time, local time
};
