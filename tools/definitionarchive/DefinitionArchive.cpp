/*
 * Builds a legacy definition archive from an ini file, an area list and companion files. The data
 * is checked and turned into table rows by the helpers in the unnamed namespace, which raise
 * ETwError at the first bad value. The pieces are gathered in a temporary folder in a fixed order:
 * ini, area table, companions and, for a sheet, a drawn page picture where none was supplied. One
 * list of paths grows along the way, and the archive is written from it as the last step.
 */
#include "tools/definitionarchive/DefinitionArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/base/TwError.h"
#include "platform/paradox/ParadoxWriter.h"
#include "platform/zip/ZipArchive.h"
#include "foundation/AnsiCodec.h"
#include "foundation/MemIniFile.h"
#include "model/ModelDefs.h"
#include "model/SheetDef.h"
#include "model/SheetDefTypes.h"
#include "tools/definitionarchive/FormPicture.h"

namespace
{
    using Type = TParadoxFieldType;

    // Declared as not returning, so callers can use a value right after their check without an
    // else branch.
    [[noreturn]] void Fail(const QString& text)
    {
        throw ETwError(text);
    }

    // The columns of the legacy area table, as the legacy loader reads them.
    const QList<TParadoxColumn>& AreaColumns()
    {
        // The order here is a contract with AreaRow, which returns its values by position and not
        // by name. A column added, removed or moved here needs the same change there.
        static const QList<TParadoxColumn> columns {
            {QStringLiteral("Number"), Type::pftShort, 0},     {QStringLiteral("Name"), Type::pftAlpha, 40},
            {QStringLiteral("Question"), Type::pftLogical, 0}, {QStringLiteral("Top"), Type::pftShort, 0},
            {QStringLiteral("Left"), Type::pftShort, 0},       {QStringLiteral("Bottom"), Type::pftShort, 0},
            {QStringLiteral("Right"), Type::pftShort, 0},      {QStringLiteral("BkColour"), Type::pftLong, 0},
            {QStringLiteral("Frame"), Type::pftShort, 0},      {QStringLiteral("FrColour"), Type::pftLong, 0},
            {QStringLiteral("Kind"), Type::pftShort, 0},       {QStringLiteral("Text"), Type::pftMemo, 20},
            {QStringLiteral("RespTop"), Type::pftShort, 0},    {QStringLiteral("RespLeft"), Type::pftShort, 0},
            {QStringLiteral("RespBottom"), Type::pftShort, 0}, {QStringLiteral("RespRight"), Type::pftShort, 0},
            {QStringLiteral("Repeat"), Type::pftShort, 0},     {QStringLiteral("Extensible"), Type::pftLogical, 0},
            {QStringLiteral("Sheet"), Type::pftShort, 0},      {QStringLiteral("Person"), Type::pftShort, 0},
            {QStringLiteral("SheetType"), Type::pftShort, 0},  {QStringLiteral("ResponseNo"), Type::pftShort, 0}};
        return columns;
    }

    // The ordinal of a name in the list, which is in the enumeration's order.
    int Ordinal(const QString& value, const QStringList& names, const QString& what, const QString& section)
    {
        // The comparison is exact and heeds case, so "response" is refused where "Response" is
        // meant. The message lists the accepted names.
        const qsizetype index = names.indexOf(value);
        if (index < 0) {
            Fail(QStringLiteral("[%1] %2=%3 is not one of %4").arg(section, what, value, names.join(u'|')));
        }
        return int(index);
    }

    // Four numbers "left,top,right,bottom" in 1/100 inch, as the table stores them: top, left, bottom, right.
    QVariantList Rectangle(const TMemIniFile& list, const QString& section, const QString& key)
    {
        // A missing key counts as an empty rectangle at the origin and is no error.
        const QString text = list.ReadString(section, key, QStringLiteral("0,0,0,0"));
        const QStringList parts = text.split(u',');
        QList<int> values;
        for (const QString& part : parts) {
            bool ok = false;
            // Blanks around a number are allowed, but an empty part such as in "1,,3,4" fails the
            // conversion.
            values.append(part.trimmed().toInt(&ok));
            if (!ok) {
                Fail(QStringLiteral("[%1] %2=%3 is not four numbers").arg(section, key, text));
            }
        }
        // Catches lists of numbers that are too short or too long, which the loop above lets
        // through.
        if (values.size() != 4) {
            Fail(QStringLiteral("[%1] %2=%3 is not four numbers").arg(section, key, text));
        }
        // Reorders from the ini's x-first order to the table's y-first order: "50,100,350,160"
        // becomes 100, 50, 160, 350.
        return {values[1], values[0], values[3], values[2]};
    }

    // Turns one ini section into a table row. The number is the area's place in the list, counted
    // from 1 by the caller.
    QVariantList AreaRow(const TMemIniFile& list, const QString& section, int number)
    {
        // The names must stay in the order of the ak... enumeration, because the index found is
        // stored as the kind and compared with akResponse below.
        static const QStringList kinds {QStringLiteral("None"),
                                        QStringLiteral("Header"),
                                        QStringLiteral("Response"),
                                        QStringLiteral("Special"),
                                        QStringLiteral("Footer"),
                                        QStringLiteral("Grade")};
        // Stored as the ordinal plus 1, with 0 for every person.
        static const QStringList persons {QStringLiteral("All"),
                                          QStringLiteral("Candidate"),
                                          QStringLiteral("Examiner"),
                                          QStringLiteral("RolePlayer")};
        // Kind has no default: a section without it reads as an empty name, which is not in the
        // list and raises an error. Person may be left out and then means "All", stored as 0;
        // "Examiner" is stored as 2.
        const int kind = Ordinal(
            list.ReadString(section, QStringLiteral("Kind"), QString()), kinds, QStringLiteral("Kind"), section);
        const int person = Ordinal(list.ReadString(section, QStringLiteral("Person"), QStringLiteral("All")),
                                   persons,
                                   QStringLiteral("Person"),
                                   section);
        const QVariantList rect = Rectangle(list, section, QStringLiteral("Rect"));
        const QVariantList respRect = Rectangle(list, section, QStringLiteral("RespRect"));
        const QString text = list.ReadString(section, QStringLiteral("Text"), QString());
        // The values follow AreaColumns one by one. Without a Name key the section's own name is
        // used, and Question defaults to true just for response areas. Both colours are written as
        // 0. An empty text becomes a null value and not an empty string.
        return {number,
                list.ReadString(section, QStringLiteral("Name"), section),
                list.ReadBool(section, QStringLiteral("Question"), kind == akResponse),
                rect[0],
                rect[1],
                rect[2],
                rect[3],
                0,
                list.ReadInteger(section, QStringLiteral("Frame"), 0),
                0,
                kind,
                text.isEmpty() ? QVariant() : QVariant(text),
                respRect[0],
                respRect[1],
                respRect[2],
                respRect[3],
                list.ReadInteger(section, QStringLiteral("Repeat"), 1),
                list.ReadBool(section, QStringLiteral("Extensible"), false),
                int(ossNone),
                person,
                int(stSheet),
                list.ReadInteger(section, QStringLiteral("ResponseNo"), 0)};
    }

    void CopyInto(const QString& file, const QString& target)
    {
        // QFile::copy refuses to overwrite, so an existing target has to go first. The result of
        // the removal is not needed: a missing target is normal, and one that could not be removed
        // makes the copy fail.
        QFile::remove(target);
        if (!QFile::copy(file, target)) {
            Fail(QStringLiteral("Cannot copy %1 to %2").arg(file, target));
        }
    }
} // namespace

// Checks the names before any work is done, and touches the archive path only after all parts lie
// ready in the work folder.
void MakeDefinitionArchive(const QString& archive,
                           const QString& definitionIni,
                           const QString& areaList,
                           const QStringList& companions)
{
    const QFileInfo target(archive);
    // Lower-cased, so "X.SDF" is accepted too. The suffix later decides the ini's extension and
    // whether a picture may be drawn.
    const QString suffix = target.suffix().toLower();
    if (suffix != QLatin1String("sdf") && suffix != QLatin1String("cdf")) {
        Fail(QStringLiteral("%1 is neither a sheet (.sdf) nor a client (.cdf) definition archive").arg(archive));
    }
    if (!QFileInfo::exists(definitionIni)) {
        Fail(QStringLiteral("The definition %1 does not exist").arg(definitionIni));
    }
    const QString name =
        TMemIniFile(definitionIni).ReadString(QStringLiteral("Definition"), QStringLiteral("File"), QString());
    // The complete base name keeps inner dots: "a.b.sdf" needs File=a.b. The comparison heeds
    // case.
    if (name != target.completeBaseName()) {
        Fail(QStringLiteral("%1 is not named like its definition's [Definition] File=%2").arg(archive, name));
    }
    // The folder and its contents are deleted when this object goes out of scope, also when an
    // error is thrown, so the archive must be created before the function ends.
    const QTemporaryDir work;
    if (!work.isValid()) {
        Fail(QStringLiteral("No folder to pack %1 in").arg(archive));
    }
    const QDir folder(work.path());
    // The ini has to stay the first entry, because the picture step loads the sheet from
    // files.constFirst().
    QStringList files {
        folder.filePath(name + (suffix == QLatin1String("sdf") ? QStringLiteral(".sdi") : QStringLiteral(".cdi")))};
    CopyInto(definitionIni, files.constLast());

    if (!QFileInfo::exists(areaList)) {
        Fail(QStringLiteral("The area list %1 does not exist").arg(areaList));
    }
    const TMemIniFile list(areaList);
    QList<QVariantList> rows;
    for (const QString& section : list.ReadSections()) {
        // The size before appending plus 1 numbers the rows 1, 2, 3 in the order in which
        // ReadSections gives the sections.
        rows.append(AreaRow(list, section, int(rows.size()) + 1));
    }
    const QString table = folder.filePath(name + QStringLiteral(".db"));
    WriteParadoxTable(table, AreaColumns(), rows, [](QStringView text) { return StringToAnsi(text); });
    files << table;
    const QString memo = folder.filePath(name + QStringLiteral(".mb"));
    // The memo file is packed only if one lies beside the table after writing.
    if (QFileInfo::exists(memo)) {
        files << memo;
    }
    for (const QString& companion : companions) {
        // Only the file name is kept, so companions from different folders end up side by side.
        // The path is listed first because the copy takes its target from the end of the list.
        files << folder.filePath(QFileInfo(companion).fileName());
        CopyInto(companion, files.constLast());
    }
    const QString image =
        TMemIniFile(definitionIni).ReadString(QStringLiteral("Definition"), QStringLiteral("Image"), QString());
    const QString picture = folder.filePath(image);
    // Must come after the companions: a picture among them is then found here and is not drawn
    // over.
    if (suffix == QLatin1String("sdf") && !image.isEmpty() && !QFileInfo::exists(picture)) {
        TSheetDef sheet;
        sheet.fFolderName = work.path() + u'/';
        // Loads the copy in the work folder, where the companions already lie. DrawFormPicture
        // raises ETwError itself when the sheet has no decode data to draw from.
        sheet.LoadFromFile(files.constFirst());
        // QImage picks the format from the file's suffix, so an Image name with a suffix that Qt
        // cannot write ends in this error.
        if (!DrawFormPicture(sheet).save(picture)) {
            Fail(QStringLiteral("Cannot write the form picture %1").arg(picture));
        }
        files << picture;
    }
    CreateZipArchive(archive, files);
}
