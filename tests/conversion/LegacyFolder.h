#pragma once

#include <QByteArray>
#include <QString>

// A legacy Paradox folder as the old program left it, written with pxlib for the conversion's tests.
namespace LegacyFolder
{
    // The legacy users: "Ann" (administrator, password "secret1") and "Anna" (author, password "other22").
    inline constexpr const char* AdminName = "Ann";
    inline constexpr const char* AdminPassword = "secret1";

    // A stored memo in its compressed form: "TWV1" and the zlib stream of the text's ANSI bytes.
    QString Compressed(const QByteArray& text);

    // admin, exams (examination 5 with a compressed configuration, naming the sheet definition MYSHEET), 5osce,
    // 5osceit (a compressed item text), 5cands (an extra column "ward"), 5candresps (three rows; the one numbered
    // failingRow, when not negative, lacks its candidate reference), 5notes (no table of the database), MYSHEET.sdi
    // and OSCE.def (template topics). Some file names in upper case, as the old program wrote them.
    void Write(const QString& folder, int failingRow = -1);
} // namespace LegacyFolder
