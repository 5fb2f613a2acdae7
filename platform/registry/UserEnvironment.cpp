#include "platform/registry/UserEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/base/Folders.h"
#include "platform/registry/ConfigFolders.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryKey.h"

namespace
{
    bool IsVariableName(const QString& name)
    {
        static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        return pattern.match(name).hasMatch();
    }

    bool WriteEnvironmentFile(const QString& name, const QString& value)
    {
        const QString fileName = UserEnvironmentFileName(name);
        if (!MakeFolders(QFileInfo(fileName).absolutePath(), PrivateFolderMode)) {
            return false;
        }
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        file.write(EnvironmentAssignment(name, value).toUtf8());
        // Also reports an error of the write above, which QSaveFile remembers until commit.
        return file.commit();
    }
} // namespace

QString UserEnvironmentFileName(const QString& name)
{
    // The company is put in lower case but the name is not, so names that differ only in case get
    // separate files.
    return UserConfigFolder() + QStringLiteral("/environment.d/60-") + QStringLiteral(VT_REGISTRY_COMPANY).toLower()
           + u'-' + name + QStringLiteral(".conf");
}

QString EnvironmentAssignment(const QString& name, const QString& value)
{
    // Inside double quotes the format keeps line breaks as they are and takes a backslash before one of
    // \ " ` $ as that character; afterwards it expands variables, where "$$" stands for one "$".
    QString quoted;
    quoted.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"' || c == u'`') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'$') {
            // Both dollars are escaped for the unquoting step: "$5" is written as "\$\$5",
            // unquoted to "$$5" and expanded to "$5".
            quoted += QStringLiteral("\\$\\$");
        } else {
            quoted += c;
        }
    }
    return name + QStringLiteral("=\"") + quoted + QStringLiteral("\"\n");
}

bool SetUserEnvironmentVariable(const QString& name, const QString& value)
{
    if (!IsVariableName(name)) {
        return false;
    }
    try {
        // With create set, Open returns a key or raises, so the dereference below needs no check.
        const std::optional<TRegistryKey> key =
            TRegistryKey::Open(TRegistryRoot::rrCurrentUser, QStringLiteral("Environment"), true);
        key->WriteString(name, value);
    } catch (const ERegistryError&) {
        return false;
    }
    if (!WriteEnvironmentFile(name, value)) {
        return false;
    }
    // Comes last, so this process sees the new value only after both stored copies were written.
    return qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}
