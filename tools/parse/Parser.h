#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "tools/parse/TextFile.h"

class TConfigFile;
class TTagOptions;
struct TTagOption;

// Fills the tags of a text template: "${name}" or "${name:options}". A tag's value comes from the configuration
// sources (files in the order given, then the command line's name=value pairs, the later winning), a whole
// section ("s"), the environment ("e"), the clock ("d"), a file ("file") or SQL batches ("sql"); options
// transform, test, save or clear it. Values are filled too, so tags may nest through values.
class TParser final
{
public:
    using TClock = std::function<QDateTime()>;

    // How deep values may nest before a value that refers to itself is reported instead of expanded for ever.
    static constexpr int MaxNesting = 64;

    TParser();
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Adds name=value to the command-line source. Always true.
    bool AddConfig(const QString& key, const QString& value);
    // Loads a configuration file and puts it after the files added before, ahead of the command-line source.
    // False when the file does not exist; raises ETwError when it cannot be read.
    bool AddConfigFile(const QString& fileName);
    // The encoding named by a byte-order mark in the first 32 bytes of the file, else teAscii.
    static TTextEncoding DetectEncoding(const QString& fileName);

    // The configuration sources in search order, each with its file name (empty for the command line, the last).
    const std::vector<std::pair<QString, std::unique_ptr<TConfigFile>>>& Configs() const;
    TConfigFile& MainConfig();

    QStringList& Template();
    bool Debug() const;
    void SetDebug(bool debug);
    // The clock of the date tags; the system's local time unless replaced.
    void SetClock(TClock clock);
    // Whether an SQL batch failed during the run (the program then ends with exit code 10 when nothing else failed).
    bool SqlBatchFailed() const;

    // Replaces the tags of the text; returns one for every complete tag met plus one for every tag replaced.
    int ParseText(QString& text);
    // ParseText on every line; returns the sum of the counts.
    int ParseLines(QStringList& lines);
    // Whether the text holds a complete tag (an escape "${{" is none), judged by its syntax alone: nothing is
    // looked up and no option runs.
    static bool HasTag(const QString& text);

    // Fills a copy of the template and delivers it: target "$NAME" stores it as the user's environment variable
    // NAME, ":..." returns it, anything else is a file written in the encoding with its byte-order mark.
    // Every line is followed by CR LF. Raises ETwError on failure.
    QString Parse(const QString& target, TTextEncoding encoding);

private:
    std::optional<QString> LookupValue(const QString& name, const TTagOptions& options);
    std::optional<QString> DatePart(const QString& name, const TTagOptions& options) const;
    // The value of a key as the tests and "save" read it: looked up without options, then filled.
    std::optional<QString> ExpandedValue(const QString& key);
    QString ApplyOptions(const QString& value, const TTagOptions& options);
    void ApplyOption(QString& value, const TTagOption& option);
    bool RunTest(const QString& test, const QString& argument);
    void SaveValue(const QString& value, const QString& key, bool unicode);
    void RunSql(QString& value, const QString& argument);

    std::vector<std::pair<QString, std::unique_ptr<TConfigFile>>> FConfigs;
    TConfigFile* FMainConfig = nullptr;
    QStringList FTemplate;
    bool FDebug = false;
    bool FSqlBatchFailed = false;
    TClock FClock;
    int FNesting = 0;
};
