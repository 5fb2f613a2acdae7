#pragma once

#include <QSqlDatabase>

class TMemIniFile;

// Carries a legacy examination's settings (its configuration text, or the folder's OSCE.def for the template) into
// the settings table: the examination settings, then the "Topics" and "Categories" sections, each taken from the
// fall-back (when given) where the source has none. The settings are read into an object of their own, so the
// session's current examination keeps its settings. The store is written also after a failure.
void CopyExamConfig(QSqlDatabase db, int examNo, const TMemIniFile* fallback, TMemIniFile& source);
