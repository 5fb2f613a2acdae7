/*
 * Copies one examination's settings and then its two topic sections into the settings table, all
 * under the root "exam" plus the number, so examination 12 is stored under "exam12". UpdateFile is
 * the last step on both paths, success and exception.
 */
#include "conversion/ExamConfigCopy.h"

#include "foundation/DatabaseIniFile.h"
#include "model/ExamSettings.h"
#include "model/Globals.h"
#include "model/TopicList.h"

namespace
{
    void CopyTopics(TMemIniFile& store, const TMemIniFile* fallback, const TMemIniFile& source, const QString& section)
    {
        TTopicList topics;
        TGlobals::GetTopics(source, section, topics);
        // A section that is present but empty counts as having no topics too. When the fall-back
        // has none either, the empty list is still stored.
        if (topics.Count() == 0 && fallback != nullptr) {
            TGlobals::GetTopics(*fallback, section, topics);
        }
        TGlobals::SetTopics(store, section, topics);
    }
} // namespace

void CopyExamConfig(QSqlDatabase db, int examNo, const TMemIniFile* fallback, TMemIniFile& source)
{
    TDatabaseIniFile store(db);
    store.ChangeRoot(QStringLiteral("exam") + QString::number(examNo), true);
    try {
        TExamSettings settings;
        settings.GetExamGlobals(source, {});
        settings.SetExamGlobals(store);
        CopyTopics(store, fallback, source, QStringLiteral("Topics"));
        CopyTopics(store, fallback, source, QStringLiteral("Categories"));
    } catch (...) {
        store.UpdateFile();
        throw;
    }
    store.UpdateFile();
}
