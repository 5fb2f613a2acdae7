/*
 * Unpacks zipped definition archives and stores the sheet or client definitions they hold in the
 * main database and in the session's in-memory lists. Both ImportDefinitions overloads choose
 * files and pass each to ImportDefinition, which extracts the archive into a temporary folder and
 * lets the ini file found there decide between ImportSheet and ImportClient. Those two differ only
 * in their texts, target list and follow-up step, and share the ImportInto template for loading,
 * asking, saving and listing. The main data module must exist before any import, otherwise nothing
 * is imported. Failures while loading or saving are logged and rethrown, so they end a whole
 * batch, while an unreadable archive only counts as not imported.
 */
#include "conversion/DefinitionImport.h"

#include <exception>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/base/TwError.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/SqlTransaction.h"
#include "platform/zip/ZipArchive.h"
#include "foundation/TextUtils.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/ModelPrompt.h"
#include "model/SheetDefs.h"
#include "conversion/ConversionText.h"

namespace
{
    // Both save paths in ImportInto pass this same set, so a new definition and a replacing one
    // are stored with the same parts.
    const TSheetSaveOptions AllParts {ssoFields, ssoPages, ssoAreas, ssoExtraFields, ssoCustomReports};

    // A definition kind's texts: "Sheet Definition " or the examination label's, and the start of its error line.
    struct TImportTexts
    {
        // Includes the dot, because it is appended directly to the bare file name.
        QString Extension;
        // Ends with a space, because the quoted name follows directly in the question and the log
        // lines.
        QString Label;
        QString ErrorLabel;
    };

    // Loads the definition's files, saves it (replacing a stored one on the user's word) and puts it into its list.
    template <class TDef, class TListOf, class TReplaced>
    bool ImportInto(const QString& name,
                    const QString& areaLabel,
                    QStringList* log,
                    const TImportTexts& texts,
                    TListOf listOf,
                    TReplaced replaced)
    {
        TdmOSCEADOData* module = TdmOSCEADOData::Instance();
        if (module == nullptr) {
            return false;
        }
        const QFileInfo info(name);
        // The name arrives without its extension, so fileName() keeps it whole: "heart.v2" stays
        // "heart.v2", where a base name would cut it to "heart".
        const QString fileName = info.fileName();
        const QString folder = info.path() + u'/';
        try {
            // The unique_ptr frees the definition on each early return and exception; only the
            // AddObject call at the end hands it over to the list.
            auto definition = std::make_unique<TDef>(TdmOSCEADOData::dbOSCEMain(), areaLabel);
            definition->fFolderName = folder;
            // Archives made elsewhere may spell the ini's name in another case.
            QString ini = TParadoxTable::FindFile(folder, fileName + texts.Extension);
            definition->LoadFromFile(ini.isEmpty() ? folder + fileName + texts.Extension : ini);
            TtwTable& sheets = module->dsADOSheets();
            // Kept in a variable because the steps after the save still need to know whether a
            // stored definition was there before it.
            const bool exists = definition->Find(sheets);
            if (exists) {
                // Without a log the question is not asked: the stored definition stays as it is
                // and the import counts as not done.
                if (log == nullptr) {
                    return false;
                }
                TPromptMessage question;
                question.Kind = pkConfirmation;
                question.Text = texts.Label + Quoted(definition->fDescription) + QStringLiteral(" already exists.\r\n")
                                + QStringLiteral("Overwrite it?");
                question.Buttons = {pbYes, pbNo};
                question.HelpContext = HashString(u"ImportSheet");
                if (ModelPrompt().Show(question) != pbYes) {
                    log->append(texts.Label + Quoted(fileName) + QStringLiteral(" not imported."));
                    return false;
                }
                sheets.Close();
                // The old rows go and the new ones come in one transaction: a failing save keeps the old ones.
                QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
                TSqlTransaction transaction(db);
                definition->Delete();
                definition->SaveToDatabase(sheets, AllParts);
                transaction.Commit();
            } else {
                definition->SaveToDatabase(sheets, AllParts);
            }
            // The lists are touched only after the save has succeeded, so a failing save leaves
            // them unchanged.
            auto& list = listOf(*definition);
            if (exists) {
                const int index = list.IndexOf(definition->fDescription);
                // The stored definition need not be in the list, hence the test; when it is, the
                // old entry goes first so that the description does not appear twice.
                if (index >= 0) {
                    list.Delete(index);
                }
                replaced(*definition);
            }
            if (log != nullptr) {
                log->append(texts.Label + Quoted(fileName)
                            + (exists ? QStringLiteral(" updated.") : QStringLiteral(" imported.")));
            }
            // Copied first because the next call moves the definition away, and the order in which
            // its arguments are evaluated is not fixed.
            const QString description = definition->fDescription;
            list.AddObject(description, std::move(definition));
            TSheetDef::CloseDatasets();
            return true;
        } catch (const std::exception& error) {
            if (log != nullptr) {
                log->append(texts.ErrorLabel + Quoted(fileName) + u'(' + ErrorText(error) + u')');
            }
            // Neither ImportDefinition nor the batch loops catch this, so the remaining files of a
            // batch are not tried.
            throw;
        }
    }

    // The last examination style whose code is the client's style; osNone when none is.
    TOSCEStyle ListStyleOf(const TClientDef& client)
    {
        TOSCEStyle found = osNone;
        for (int style = osNone; style <= osWritten; ++style) {
            // The style's value is the index into the name table, so the table needs an entry for
            // each value from osNone to osWritten.
            if (OSCEStyleShortNames[std::size_t(style)] == client.fStyle) {
                found = TOSCEStyle(style);
            }
        }
        return found;
    }

    int DefinitionType(const QFileInfo& file)
    {
        // Only the text after the last dot counts, in any case: "Heart.v2.SDF" is a sheet
        // definition.
        const QString extension = file.suffix();
        if (extension.compare(QLatin1String("cdf"), Qt::CaseInsensitive) == 0) {
            return dfClient;
        }
        if (extension.compare(QLatin1String("sdf"), Qt::CaseInsensitive) == 0) {
            return dfSheet;
        }
        return dfNone;
    }

    // Puts a copy of the archive into the folder, replacing one of the same name; an archive already there stays.
    void CopyArchive(const QString& fileName, const QString& copyTo)
    {
        const QFileInfo source(fileName);
        const QString target = QDir(copyTo).filePath(source.fileName());
        // Without this test the remove below would delete the source itself. A target that does
        // not exist has an empty canonical path and so does not match.
        if (QFileInfo(target).canonicalFilePath() == source.canonicalFilePath()) {
            return;
        }
        // QFile::copy does not overwrite, so an older archive of that name has to go first.
        QFile::remove(target);
        QFile::copy(fileName, target);
    }
} // namespace

TDefinitionImport::TDefinitionImport(TGlobals& session)
    : FSession(session)
{}

// Imports only the definitions of the folder that are not stored yet, in name order; the names
// imported are added to the list when one is given. Returns true when at least one was imported.
bool TDefinitionImport::ImportDefinitions(const QString& folder, QStringList* log, QStringList* list)
{
    TdmOSCEADOData* module = TdmOSCEADOData::Instance();
    if (module == nullptr) {
        return false;
    }
    bool installed = false;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        const int type = DefinitionType(file);
        if (type == dfNone) {
            continue;
        }
        TtwTable& sheets = module->dsADOSheets();
        // Tested for each file, because replacing a definition in ImportInto closes this same
        // dataset.
        if (!sheets.Active()) {
            sheets.Open();
        }
        const QString name = file.completeBaseName();
        // The match is on kind and file name together, so a sheet and a client definition may
        // share a name: "heart.sdf" does not keep "heart.cdf" out.
        if (!sheets.IsEmpty() && sheets.Locate(QStringLiteral("filetype;filename"), QVariantList {type, name})) {
            continue;
        }
        if (ImportDefinition(file.filePath(), log)) {
            installed = true;
            if (list != nullptr) {
                list->append(name);
            }
        }
    }
    return installed;
}

// Takes files named explicitly and does not skip stored ones, so ImportInto may ask about
// overwriting. Returns how many were imported; only those are copied to copyTo, and an empty
// copyTo copies nothing.
int TDefinitionImport::ImportDefinitions(const QStringList& files, QStringList* log, const QString& copyTo)
{
    if (TdmOSCEADOData::Instance() == nullptr) {
        return 0;
    }
    int installed = 0;
    for (const QString& file : files) {
        if (DefinitionType(QFileInfo(file)) == dfNone && log != nullptr) {
            log->append(QStringLiteral("File ") + file + QStringLiteral(" does not have valid extension"));
            continue;
        }
        if (ImportDefinition(file, log)) {
            ++installed;
            if (!copyTo.isEmpty()) {
                CopyArchive(file, copyTo);
            }
        }
    }
    return installed;
}

bool TDefinitionImport::ImportDefinition(const QString& fileName, QStringList* log)
{
    // A missing file returns false without a line in the log.
    if (TdmOSCEADOData::Instance() == nullptr || !QFileInfo(fileName).isFile()) {
        return false;
    }
    // Reason 1 means that the archive could not be unpacked, reason 2 that it holds no ini file of
    // the expected name.
    const auto damaged = [&](int reason) {
        if (log != nullptr) {
            log->append(QStringLiteral("Cannot open %1 (%2).\r\nThis is not a valid Vantrel definition file.")
                            .arg(fileName)
                            .arg(reason));
        }
        return false;
    };
    // A private folder, removed with everything in it afterwards.
    const QTemporaryDir work;
    if (!work.isValid()) {
        return damaged(1);
    }
    try {
        ExtractZipArchive(fileName, work.path());
    } catch (const EZipError&) {
        return damaged(1);
    }
    const QString folder = work.path() + u'/';
    const QString base = QFileInfo(fileName).completeBaseName();
    // The ini inside must bear the archive's base name: "heart.sdf" needs "heart.sdi". The content
    // decides the kind, not the archive's extension, and a sheet wins when both inis are present.
    // The import reads its files before returning, while the temporary folder still exists.
    if (!TParadoxTable::FindFile(folder, base + QStringLiteral(".sdi")).isEmpty()) {
        return ImportSheet(folder + base, log);
    }
    if (!TParadoxTable::FindFile(folder, base + QStringLiteral(".cdi")).isEmpty()) {
        return ImportClient(folder + base, log);
    }
    return damaged(2);
}

bool TDefinitionImport::ImportSheet(const QString& sheetName, QStringList* log)
{
    const TImportTexts texts {
        QStringLiteral(".sdi"), QStringLiteral("Sheet Definition "), QStringLiteral("Error loading sheet definition ")};
    return ImportInto<TSheetDef>(
        sheetName,
        FSession.ExamSettings().QuestionLabel,
        log,
        texts,
        [this](const TSheetDef&) -> TSheetDefs& { return FSession.SheetList(); },
        [](const TSheetDef&) {});
}

bool TDefinitionImport::ImportClient(const QString& clientName, QStringList* log)
{
    const QString label = FSession.ExamSettings().ExamLabel + QStringLiteral(" Definition ");
    const TImportTexts texts {QStringLiteral(".cdi"), label, QStringLiteral("Error loading ") + label};
    // The target list depends on the client's style, which is known only once the file is loaded;
    // ImportInto therefore calls the list function after loading and saving.
    return ImportInto<TClientDef>(
        clientName,
        FSession.ExamSettings().QuestionLabel,
        log,
        texts,
        [this](const TClientDef& client) -> TClientDefs& { return FSession.ClientList(ListStyleOf(client)); },
        [this](const TClientDef& client) {
            // A replaced client definition that scores the enhanced way switches it on; nothing switches it off.
            if (client.fEnhancedScoring) {
                FSession.Options().EnhancedScoring = true;
            }
        });
}
