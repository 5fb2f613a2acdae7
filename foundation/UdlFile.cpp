/*
 * Reads, edits and writes a data-link file, and turns its pairs into the parameters of a database
 * connection. The pairs live in one ordered list: the scanner in SetConnectionString fills it, the
 * typed properties reach it by name, and Lines quotes it again for ConnectionString. SaveToFile
 * works on a filtered copy, so a password read from a string stays available to ConnectionParams
 * but does not reach the disk. The free functions at the end decide which file applies:
 * FindUdlFile looks for the machine-wide one first and otherwise settles on the user's own, which
 * it may create.
 */
#include "foundation/UdlFile.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/PathTags.h"
#include "foundation/StandardFolders.h"

namespace
{
    const QString ProviderKey = QStringLiteral("Provider");
    const QString IntegratedSecurityKey = QStringLiteral("Integrated Security");
    const QString PersistSecurityInfoKey = QStringLiteral("Persist Security Info");
    const QString DataSourceKey = QStringLiteral("Data Source");
    const QString InitialCatalogKey = QStringLiteral("Initial Catalog");
    const QString UserIdKey = QStringLiteral("User ID");
    const QString PasswordKey = QStringLiteral("Password");
    const QString UdlPattern = QStringLiteral("%ProductName%.udl");
    const QString CommonFolder = QStringLiteral("%CommonAppData%\\%CompanyName%\\%ProductName%\\All Versions\\");

    // "Password", "Pwd" and a provider's own password keys ("Jet OLEDB:Database Password").
    bool IsPasswordKey(const QString& name)
    {
        // Only the end of the name counts, so "Jet OLEDB:Database Password" and " PWD " match
        // while "Persist Security Info" does not.
        const QString lower = name.trimmed().toLower();
        return lower.endsWith(QLatin1String("password")) || lower.endsWith(QLatin1String("pwd"));
    }

    // A value that would not read back as it is written goes in double quotes, inner double quotes doubled.
    QString QuotedValue(const QString& value)
    {
        // These are the characters and outer blanks that SetConnectionString treats specially: an
        // unquoted ";" would end the value, a leading quote would open a quoted one, and blanks at
        // the ends would be trimmed away.
        const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'')
                           && !value.contains(u'=') && value.trimmed() == value;
        if (plain) {
            return value;
        }
        QString quoted = value;
        // The inner quotes are doubled before the outer ones are added, otherwise the outer ones
        // would be doubled too. For example a"b;c becomes "a""b;c".
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }

    // The byte-order mark picks the byte order and is cut off before decoding. Without a mark the
    // bytes are taken as little-endian, the order SaveToFile writes.
    QString DecodeUtf16(const QByteArray& bytes)
    {
        if (bytes.startsWith("\xFE\xFF")) {
            return QStringDecoder(QStringConverter::Utf16BE)(bytes.mid(2));
        }
        return QStringDecoder(QStringConverter::Utf16LE)(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
    }

    // Whoever may change the file or its folder chooses the database and server every user of the machine logs on to:
    // only root and the reading user are trusted with that.
    bool IsTrustedByThisUser(const QFileInfo& info)
    {
        // Owner 0 is root. A file of root with mode 0644 passes; the same file with mode 0666
        // fails, because others may write to it.
        return (info.ownerId() == 0 || info.ownerId() == ::geteuid())
               && !info.permissions().testFlag(QFile::WriteOther);
    }

    void CheckMachineWideFile(const QString& fileName)
    {
        const QFileInfo file(fileName);
        // The folder is tested as well as the file, since someone who can write to the folder can
        // replace the file without having any right to the file itself.
        const QFileInfo folder(file.absolutePath());
        if (!IsTrustedByThisUser(file) || !IsTrustedByThisUser(folder)) {
            throw EUdlError(QStringLiteral("The machine-wide data-link file %1 is not read: it and its folder must "
                                           "belong to root or to you, and other users must not be able to write "
                                           "to them. Ask the administrator to correct their owner and permissions.")
                                .arg(fileName));
        }
    }

    // An empty name gives a null pointer, so that no replacement for the %ProductName% tag is
    // handed on.
    TTagProcessPtr ProductTagProcess(const QString& productName)
    {
        return productName.isEmpty() ? TTagProcessPtr()
                                     : CreateTagProcess(QStringLiteral("%ProductName%"), productName);
    }
} // namespace

TUdlFile::TUdlFile()
{
    SetProviderName(QStringLiteral("SQLite"));
    SetIntegratedSecurity(QStringLiteral("SSPI"));
    SetPersistSecurityInfo(false);
}

TUdlFile TUdlFile::CreateBlank(const QString& server, const QString& catalog)
{
    // The same name serves as the catalog and, for SQLite, as the base name of the database file.
    const QString database = catalog.isEmpty() ? GetProductName() : catalog;
    TUdlFile udl;
    if (server.trimmed().isEmpty() || server.trimmed() == u".") {
        udl.SetDataSource(GetAppDataDir(true) + database + QStringLiteral(".db"));
    } else {
        // The constructor has already stored a provider, so this replaces the value in place and
        // Provider stays the first pair.
        udl.SetProviderName(QStringLiteral("PostgreSQL"));
        udl.SetDataSource(server.trimmed());
    }
    udl.SetInitialCatalog(database);
    return udl;
}

// Returns the first match, so when a string names a key twice the earlier pair is the one read and
// changed. Stored names are already trimmed, which is why only the argument is trimmed here.
qsizetype TUdlFile::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < FPairs.size(); ++i) {
        if (FPairs.at(i).Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// An absent pair and a part without "=" both read as empty; the two can be told apart only by
// HasValue.
QString TUdlFile::Value(const QString& name) const
{
    const qsizetype index = IndexOf(name);
    return index < 0 ? QString() : FPairs.at(index).Value;
}

void TUdlFile::SetValue(const QString& name, const QString& value)
{
    const qsizetype index = IndexOf(name);
    if (value.isEmpty()) {
        if (index >= 0) {
            FPairs.removeAt(index);
        }
        return;
    }
    // An existing pair keeps its place and the spelling of its name. HasValue has to be set
    // because the pair may have been read as a bare name, and Lines would then leave the new value
    // out.
    if (index >= 0) {
        FPairs[index].Value = value;
        FPairs[index].HasValue = true;
    } else {
        FPairs.append({name.trimmed(), value, true});
    }
}

QStringList TUdlFile::Lines() const
{
    QStringList lines;
    for (const TPair& pair : FPairs) {
        lines.append(pair.HasValue ? pair.Name + u'=' + QuotedValue(pair.Value) : pair.Name);
    }
    return lines;
}

// The typed properties keep no copy of their own: each reads or writes its pair in the list, so
// they agree with SetValue and with a newly loaded string.
QString TUdlFile::ProviderName() const
{
    return Value(ProviderKey);
}

void TUdlFile::SetProviderName(const QString& value)
{
    SetValue(ProviderKey, value);
}

QString TUdlFile::IntegratedSecurity() const
{
    return Value(IntegratedSecurityKey);
}

void TUdlFile::SetIntegratedSecurity(const QString& value)
{
    SetValue(IntegratedSecurityKey, value);
}

bool TUdlFile::PersistSecurityInfo() const
{
    const QString value = Value(PersistSecurityInfoKey).trimmed();
    return value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || value == u"1";
}

void TUdlFile::SetPersistSecurityInfo(bool value)
{
    SetValue(PersistSecurityInfoKey, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QString TUdlFile::DataSource() const
{
    return Value(DataSourceKey);
}

void TUdlFile::SetDataSource(const QString& value)
{
    SetValue(DataSourceKey, value);
}

QString TUdlFile::InitialCatalog() const
{
    return Value(InitialCatalogKey);
}

void TUdlFile::SetInitialCatalog(const QString& value)
{
    SetValue(InitialCatalogKey, value);
}

QString TUdlFile::UserId() const
{
    return Value(UserIdKey);
}

void TUdlFile::SetUserId(const QString& value)
{
    SetValue(UserIdKey, value);
}

// The last pair gets a ";" too. SetConnectionString makes no pair of the nothing behind it, so the
// text can be read back without gaining a part.
QString TUdlFile::ConnectionString() const
{
    QString text;
    for (const QString& line : Lines()) {
        text += line + u';';
    }
    return text;
}

// One pass over the text with i as the read position; each turn of the loop takes one part up to
// its ";". The old pairs, including the constructor's defaults, are dropped first, so a key
// missing from the text is missing afterwards.
void TUdlFile::SetConnectionString(const QString& value)
{
    FPairs.clear();
    qsizetype i = 0;
    const qsizetype size = value.size();
    while (i < size) {
        qsizetype end = i;
        // The name ends at the first "=", so later ones belong to the value: Options=a=b gives the
        // name Options and the value a=b.
        while (end < size && value.at(end) != u';' && value.at(end) != u'=') {
            ++end;
        }
        TPair pair {value.mid(i, end - i).trimmed(), QString(), false};
        i = end;
        if (i < size && value.at(i) == u'=') {
            pair.HasValue = true;
            ++i;
            // Blanks after "=" are skipped first so that a quote behind them is still recognised
            // as the opening one.
            while (i < size && value.at(i).isSpace()) {
                ++i;
            }
            if (i < size && (value.at(i) == u'"' || value.at(i) == u'\'')) {
                // A quoted value: everything to the closing quote, a doubled quote standing for one.
                const QChar quote = value.at(i++);
                // With the text "a;""b" the ";" is kept as a character and the doubled quote gives
                // one, so the value is a;"b. If the closing quote is missing, the value runs to
                // the end of the text.
                while (i < size) {
                    if (value.at(i) == quote) {
                        if (i + 1 < size && value.at(i + 1) == quote) {
                            pair.Value += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    pair.Value += value.at(i++);
                }
                // Anything between the closing quote and the next ";" is discarded, so it cannot
                // become part of the value or start a new pair.
                while (i < size && value.at(i) != u';') {
                    ++i;
                }
            } else {
                end = i;
                while (end < size && value.at(end) != u';') {
                    ++end;
                }
                pair.Value = value.mid(i, end - i).trimmed();
                i = end;
            }
        }
        // Drops the empty parts of ";;" and of a trailing ";". A part such as "=x", with a value
        // but no name, is kept.
        if (!pair.Name.isEmpty() || pair.HasValue) {
            FPairs.append(pair);
        }
        // At the end of the text this moves i one past size, which the loop condition tolerates.
        ++i; // the ";"
    }
}

void TUdlFile::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(QStringLiteral("Cannot open the data-link file %1. %2").arg(fileName, file.errorString()));
    }
    // The text is split at LF alone and a CR is removed from each line below, so both CR LF and
    // plain LF files are read.
    const QStringList lines = DecodeUtf16(file.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (!line.isEmpty() && !line.startsWith(u'[') && !line.startsWith(u';') && line.contains(u'=')) {
            SetConnectionString(line);
            return;
        }
    }
}

void TUdlFile::SaveToFile(const QString& fileName) const
{
    if (fileName.isEmpty()) {
        return;
    }
    // No key naming a password reaches the file, whatever its value, nor a part without a value, which can only
    // be the rest of a value cut at a ";".
    TUdlFile kept;
    // The copy's default pairs are replaced, and this object keeps its own pairs, password
    // included. A string Password=ab;cd was read as the pair Password=ab and the bare part cd;
    // both are left out here.
    kept.FPairs = FPairs;
    kept.FPairs.removeIf([](const TPair& pair) { return !pair.HasValue || IsPasswordKey(pair.Name); });
    const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n")
                         + kept.ConnectionString() + QStringLiteral("\r\n");
    // This has to be asked before the commit, after which the file exists in either case.
    const bool isNew = !QFileInfo::exists(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EInOutError(QStringLiteral("Cannot write the data-link file %1. %2").arg(fileName, file.errorString()));
    }
    // The encoder adds no byte-order mark by default, so the two bytes are put in front by hand. A
    // failed write is not tested here because it makes commit return false.
    file.write(QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE)(text));
    if (!file.commit()) {
        throw EInOutError(QStringLiteral("Cannot write the data-link file %1. %2").arg(fileName, file.errorString()));
    }
    // It leads to a database of password hashes and results; an existing file keeps the permissions it was given.
    if (isNew) {
        MakeOwnerOnly(fileName);
    }
}

// The provider is settled first because it decides which other pair is required: the data source
// for SQLite, the catalog for PostgreSQL.
TSqlConnectionParams TUdlFile::ConnectionParams() const
{
    const std::optional<TSqlDialectKind> kind = SqlDialectKindFromProvider(ProviderName());
    if (!kind) {
        throw EUdlError(
            QStringLiteral("The data-link provider \"%1\" is not supported. Use one of these providers: %2.")
                .arg(ProviderName(), SupportedSqlProviders()));
    }
    TSqlConnectionParams params;
    params.Kind = *kind;
    params.DataSource = DataSource().trimmed();
    params.InitialCatalog = InitialCatalog().trimmed();
    params.UserId = UserId().trimmed();
    // Unlike the other fields the password is not trimmed: blanks kept by quotes may belong to it.
    params.Password = Value(PasswordKey);
    if (*kind == TSqlDialectKind::skSQLite) {
        if (params.DataSource.isEmpty()) {
            throw EUdlError(QStringLiteral("The data-link file names no database file (Data Source)."));
        }
        params.DataSource = FileDecode(params.DataSource);
    } else if (params.InitialCatalog.isEmpty()) {
        throw EUdlError(QStringLiteral("The data-link file names no PostgreSQL database (Initial Catalog)."));
    }
    return params;
}

// SetConnectionString clears the defaults of the new object, so no Provider or other pair is added
// to those given. The filter in SaveToFile still applies.
void WriteUdlFile(const QString& fileName, const QString& connectionString)
{
    TUdlFile udl;
    udl.SetConnectionString(connectionString);
    udl.SaveToFile(fileName);
}

void WriteBlankUdlFile(const QString& fileName, const QString& server, const QString& catalog)
{
    TUdlFile::CreateBlank(server, catalog).SaveToFile(fileName);
}

QString GetUdlFileName(const QString& productName)
{
    // The file is written through a temporary file, so it is not created (or emptied) here.
    return FileDecode(CommonFolder + UdlPattern, poCreateFolder, ProductTagProcess(productName));
}

QString FindUdlFile(const QString& productName, bool createIfMissing)
{
    const TTagProcessPtr tags = ProductTagProcess(productName);
    // A machine-wide file is an administrator's choice (a shared server for everyone): it is read first and never
    // written by a start. Without one every user has a file of their own, so that the embedded database of the
    // first person to start the program on a machine does not become everyone's.
    const QString machineWide = FileDecode(CommonFolder + UdlPattern, 0, tags);
    if (QFileInfo(machineWide).isFile()) {
        // A file that fails the check raises EUdlError and ends the search; it is not passed over
        // in favour of the user's own file.
        CheckMachineWideFile(machineWide);
        return machineWide;
    }
    const QStringList ownFolders {QStringLiteral("%AppData%\\%CompanyName%\\%ProductName%\\All Versions\\"),
                                  QStringLiteral("%LocalAppData%\\%CompanyName%\\%ProductName%\\All Versions\\"),
                                  QStringLiteral("%AppDir%\\")};
    const QString fileName = LocateFileInFolders({UdlPattern}, ownFolders, loCopyToTarget | loFirstWritable, tags);
    // The search can return the name of a file that does not exist yet, or an empty name; only the
    // first case leads to a new file. The server "." makes CreateBlank choose SQLite.
    if (createIfMissing && !fileName.isEmpty() && !QFile::exists(fileName)) {
        try {
            WriteBlankUdlFile(fileName, QStringLiteral("."), productName);
        } catch (const EInOutError& error) {
            // Folders the user cannot write: the message names the file and the system's reason, which is all
            // there is to tell.
            throw EUdlError(error.Message());
        }
    }
    // The user's own file names the user's own database; a file beside the program is the installation's.
    if (QFileInfo(fileName).isFile() && QFileInfo(fileName).absolutePath() != QDir::cleanPath(GetAppDir())) {
        MakeOwnerOnly(fileName);
    }
    return fileName;
}
