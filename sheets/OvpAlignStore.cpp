/*
 * Moves alignment sets between memory and the sections of a settings file that carry the alignment
 * prefix. Read makes one set per such section, and Write starts from the file's present content,
 * drops its alignment sections and adds the given sets. A default set is expressed by having no
 * section at all, so reading back after a write yields only the others.
 */
#include "sheets/OvpAlignStore.h"

#include <QFileInfo>

#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"

const QString TOvpAlignStore::SectionPrefix = QStringLiteral("Printer Alignment ");

namespace
{
    const QString KeyPrinter = QStringLiteral("Printer");
    const QString KeyTop = QStringLiteral("Top Offset");
    const QString KeyLeft = QStringLiteral("Left Offset");
    const QString KeyAcross = QStringLiteral("Across Scale");
    const QString KeyDown = QStringLiteral("Down Scale");

    // Only a section whose name starts with the prefix as written belongs to the store.
    bool IsAlignSection(const QString& section)
    {
        return section.startsWith(TOvpAlignStore::SectionPrefix, Qt::CaseSensitive);
    }
} // namespace

std::vector<std::pair<QString, TOvpTrayAlignSet>> TOvpAlignStore::Read(const QString& fileName)
{
    const TMemIniFile ini(fileName);
    std::vector<std::pair<QString, TOvpTrayAlignSet>> sets;
    for (const QString& section : ini.ReadSections()) {
        if (!IsAlignSection(section)) {
            continue;
        }
        // The rest of the section name is the key: "Printer Alignment Office" gives "Office",
        // which is also the set's Printer when that key is absent.
        const QString printer = section.mid(SectionPrefix.size());
        TOvpTrayAlignSet set(ini.ReadString(section, KeyPrinter, printer));
        set.Left = ini.ReadInteger(section, KeyLeft, 0);
        set.Top = ini.ReadInteger(section, KeyTop, 0);
        set.Across = ini.ReadInteger(section, KeyAcross, 1000);
        set.Down = ini.ReadInteger(section, KeyDown, 1000);
        sets.emplace_back(printer, set);
    }
    return sets;
}

void TOvpAlignStore::Write(const QString& fileName, const std::vector<const TOvpTrayAlignSet*>& sets)
{
    const QFileInfo file(fileName);
    // A file that exists but cannot be read would come back empty and lose everybody's sections.
    if (file.exists() && !file.isReadable()) {
        throw EInOutError(QStringLiteral("Cannot read %1").arg(fileName));
    }
    TMemIniFile ini(fileName);
    // Sections of printers that are not in the list go as well, so a set that was removed or went
    // back to default does not linger.
    for (const QString& section : ini.ReadSections()) {
        if (IsAlignSection(section)) {
            ini.EraseSection(section);
        }
    }
    for (const TOvpTrayAlignSet* set : sets) {
        if (set->IsDefault()) {
            continue;
        }
        const QString section = SectionPrefix + set->Printer;
        ini.WriteString(section, KeyPrinter, set->Printer);
        ini.WriteInteger(section, KeyTop, set->Top);
        ini.WriteInteger(section, KeyLeft, set->Left);
        ini.WriteInteger(section, KeyAcross, set->Across);
        ini.WriteInteger(section, KeyDown, set->Down);
    }
    // Until this call the changes exist in memory only; a failure before it leaves the file as it
    // was.
    ini.UpdateFile();
}
