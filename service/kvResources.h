#pragma once

#include <optional>

#include <QByteArray>
#include <QMutex>
#include <QString>

// The resource file the library takes its texts, pictures and settings from: a Qt binary resource file
// ("CorbelinResources.rcc" by default, found beside the library or the program on first need) whose entries are
// found by name ("Configuration", "SplashImage", "SplashCredits", ...). Nothing in it runs.
class TkvResources final
{
public:
    static TkvResources& Instance();

    ~TkvResources();
    TkvResources(const TkvResources&) = delete;
    TkvResources& operator=(const TkvResources&) = delete;

    // Frees the file in use and loads the named one. On failure no file is in use until the next need loads the
    // default one. A name without a folder is searched like the default file.
    bool Load(const QString& fileName);
    // The bytes of the entry, loading the default file on first need; nullopt when there is no such entry.
    std::optional<QByteArray> Data(const QString& name);
    // Where the entry comes from, to key what is made of it: the file's path, size and time of change, and the
    // entry's name; nullopt when there is no such entry. Loads the default file on first need, as Data does.
    std::optional<QString> Origin(const QString& name);
    // Raised whenever another file is loaded, so that values taken from the old one are read afresh.
    int Generation();
    // The named file beside this library, beside the program or in a folder of LD_LIBRARY_PATH, in that order (a
    // name with a folder is taken as it is); empty when there is none.
    static QString Locate(const QString& fileName);

private:
    TkvResources() = default;

    bool LoadLocked(const QString& fileName);
    // The resource path of the entry, loading the default file on first need; empty when there is no such entry.
    QString EntryPathLocked(const QString& name);
    void UnloadLocked();

    QMutex FLock;
    QString FFile;
    QString FRoot;
    bool FTriedDefault = false;
    int FGeneration = 0;
};
