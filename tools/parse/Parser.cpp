/*
 * Expands template tags by scanning for "${", looking up each name, filling and transforming its
 * value and putting the result where the tag stood. ParseText drives this and re-enters itself
 * through ApplyOptions, since a value may hold tags of its own; FNesting is shared by these calls
 * to stop endless expansion. LookupValue picks the source of a value, and ApplyOption then
 * changes, tests, saves or runs it. Sources and template have to be set before Parse, which fills
 * and delivers. A failed SQL batch is remembered in FSqlBatchFailed for the caller to read
 * afterwards.
 */
#include "tools/parse/Parser.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "platform/registry/UserEnvironment.h"
#include "foundation/CommaText.h"
#include "foundation/Exceptions.h"
#include "tools/parse/ConfigFile.h"
#include "tools/parse/SqlBatchRunner.h"
#include "tools/parse/TagOptions.h"

namespace
{
    const QString TagStart = QStringLiteral("${");
    const QString LineBreak = QStringLiteral("\r\n");

    bool Is(const QString& name, const char* wanted)
    {
        return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    }

    // Counts one level of nesting for as long as it lives.
    class TNestingLevel final
    {
    public:
        explicit TNestingLevel(int& level)
            : FLevel(level)
        {
            if (++FLevel > TParser::MaxNesting) {
                // A constructor that throws gets no destructor call, so the level is given back
                // here; otherwise each failure would leave the counter one too high.
                --FLevel;
                throw ETwError(QStringLiteral("Tags nest more than %1 levels deep: a value refers to itself")
                                   .arg(TParser::MaxNesting));
            }
        }

        ~TNestingLevel()
        {
            --FLevel;
        }

        TNestingLevel(const TNestingLevel&) = delete;
        TNestingLevel& operator=(const TNestingLevel&) = delete;

    private:
        int& FLevel;
    };
} // namespace

TParser::TParser()
{
    // The command-line source exists from the start. FMainConfig points at the heap object, not at
    // the vector element, so it stays valid when the vector grows.
    auto main = std::make_unique<TConfigFile>();
    FMainConfig = main.get();
    FConfigs.emplace_back(QString(), std::move(main));
}

TParser::~TParser() = default;

bool TParser::AddConfig(const QString& key, const QString& value)
{
    FMainConfig->AddEntry(key + u'=' + value);
    return true;
}

bool TParser::AddConfigFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        return false;
    }
    auto config = std::make_unique<TConfigFile>(fileName);
    // Inserting before the last entry keeps the command line last: files A and B give A, B,
    // command line. The constructor's entry makes end() - 1 valid.
    FConfigs.emplace(FConfigs.end() - 1, fileName, std::move(config));
    return true;
}

TTextEncoding TParser::DetectEncoding(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return TTextEncoding::teAscii;
    }
    return EncodingFromBom(file.read(32));
}

const std::vector<std::pair<QString, std::unique_ptr<TConfigFile>>>& TParser::Configs() const
{
    return FConfigs;
}

TConfigFile& TParser::MainConfig()
{
    return *FMainConfig;
}

QStringList& TParser::Template()
{
    return FTemplate;
}

bool TParser::Debug() const
{
    return FDebug;
}

void TParser::SetDebug(bool debug)
{
    FDebug = debug;
}

void TParser::SetClock(TClock clock)
{
    FClock = std::move(clock);
}

bool TParser::SqlBatchFailed() const
{
    return FSqlBatchFailed;
}

int TParser::ParseText(QString& text)
{
    // Each recursive call for a value counts here, so A = "${A}" ends in an exception once 64
    // calls are open.
    const TNestingLevel level(FNesting);

    // The texts that replacements put in and that the scan has not passed yet, innermost last. A tag replaced
    // inside one is one level deeper than it: a value that brings back its own tag makes the levels endless.
    struct TInserted
    {
        qsizetype End;
        int Depth;
    };

    QList<TInserted> inserted;

    int count = 0;
    qsizetype i = text.indexOf(TagStart);
    while (i >= 0) {
        if (i + 2 < text.size() && text.at(i + 2) == u'{') {
            text.remove(i + 2, 1); // "${{" is a literal "${"
            for (TInserted& region : inserted) {
                region.End -= region.End > i + 2 ? 1 : 0;
            }
            i = text.indexOf(TagStart, i + 2);
            continue;
        }
        // The first "}" ends the tag, so neither a name nor an argument can hold one. If none
        // follows, no later tag can be complete either, and the scan stops.
        const qsizetype close = text.indexOf(u'}', i + 2);
        if (close < 0) {
            break;
        }
        // A complete tag counts even if it has no value and stays in the text: with A = "x" and B
        // unknown, "${A} ${B}" gives 3.
        ++count;
        const QString tag = text.mid(i + 2, close - i - 2);
        const qsizetype colon = tag.indexOf(u':');
        const QString name = colon < 0 ? tag : tag.left(colon);
        if (!name.isEmpty()) {
            const TTagOptions options(colon < 0 ? QString() : tag.mid(colon + 1));
            if (const std::optional<QString> value = LookupValue(name, options)) {
                const QString result = ApplyOptions(*value, options);
                // Regions ending at or before this tag have been passed. An inner region never
                // ends after its outer one, so checking the last is enough.
                while (!inserted.isEmpty() && inserted.last().End <= i) {
                    inserted.removeLast();
                }
                const int depth = inserted.isEmpty() ? 1 : inserted.last().Depth + 1;
                if (depth > MaxNesting) {
                    throw ETwError(
                        QStringLiteral("The tag ${%1} expands without end: its value refers to itself").arg(name));
                }
                // For a tag at 5 with length 6 and a result of 10 characters, a region ending at
                // 20 moves to 24, while one ending at 8, inside the tag, is stretched to 15.
                const qsizetype tagLength = close - i + 1;
                // Every text still open contains the tag's start, so it now reaches at least past the new text.
                for (TInserted& region : inserted) {
                    region.End =
                        region.End >= i + tagLength ? region.End + result.size() - tagLength : i + result.size();
                }
                inserted.append({i + result.size(), depth});
                text.replace(i, tagLength, result);
                ++count;
                // The scan resumes at the tag's own position, so a tag in the new text, or one
                // that it forms with the text behind it, is met too.
                i = text.indexOf(TagStart, i);
                continue;
            }
        }
        i = text.indexOf(TagStart, close + 1);
    }
    return count;
}

int TParser::ParseLines(QStringList& lines)
{
    int total = 0;
    for (QString& line : lines) {
        // Every line as ParseText leaves it: an escape alone on a line changes it without counting a tag.
        total += ParseText(line);
    }
    return total;
}

bool TParser::HasTag(const QString& text)
{
    qsizetype i = text.indexOf(TagStart);
    while (i >= 0) {
        if (i + 2 < text.size() && text.at(i + 2) == u'{') {
            i = text.indexOf(TagStart, i + 3);
            continue;
        }
        // If no "}" follows this start, none follows a later one, so the first unescaped start
        // settles the answer.
        return text.indexOf(u'}', i + 2) >= 0;
    }
    return false;
}

QString TParser::Parse(const QString& target, TTextEncoding encoding)
{
    // Working on a copy keeps the tags in the template. Lines are filled one by one, so a template
    // tag must open and close within one line.
    QStringList lines = FTemplate;
    ParseLines(lines);
    const QString text = JoinTextLines(lines);
    if (target.startsWith(u'$')) {
        if (!SetUserEnvironmentVariable(target.mid(1), text)) {
            throw ETwError(QStringLiteral("Error setting environment variable: ") + target);
        }
        return QString();
    }
    if (target.startsWith(u':')) {
        return text;
    }
    WriteTextFile(target, text, encoding);
    return QString();
}

std::optional<QString> TParser::LookupValue(const QString& name, const TTagOptions& options)
{
    const bool all = options.Has(QStringLiteral("a"));
    const bool section = options.Has(QStringLiteral("s"));
    const auto sourceValue = [&name, section](const TConfigFile& config) -> std::optional<QString> {
        if (!section) {
            return config.Value(name);
        }
        if (const QStringList* lines = config.FindSection(name)) {
            return JoinTextLines(*lines);
        }
        return std::nullopt;
    };

    std::optional<QString> value;
    if (options.Has(QStringLiteral("e"))) {
        if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            value = qEnvironmentVariable(name.toLocal8Bit().constData());
        }
    } else if (options.Has(QStringLiteral("d"))) {
        value = DatePart(name, options);
    } else if (all) {
        QString joined;
        for (const auto& [fileName, config] : FConfigs) {
            joined += sourceValue(*config).value_or(QString());
        }
        value = joined;
    } else {
        // Walking backwards lets the command line win, then the file added last. A source that
        // gives an empty text still ends the search.
        for (auto source = FConfigs.rbegin(); source != FConfigs.rend() && !value; ++source) {
            value = sourceValue(*source->second);
        }
    }
    // With "b" an unknown name becomes an empty text, so its tag vanishes instead of staying in
    // the result as written.
    if (!value && (all || options.Has(QStringLiteral("b")))) {
        value = QString();
    }
    return value;
}

std::optional<QString> TParser::DatePart(const QString& name, const TTagOptions& options) const
{
    const QDateTime now = FClock ? FClock() : QDateTime::currentDateTime();
    const QTime time = now.time();
    if (Is(name, "ampm")) {
        return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    int number = 0;
    if (Is(name, "year")) {
        number = now.date().year();
    } else if (Is(name, "month")) {
        number = now.date().month();
    } else if (Is(name, "day")) {
        number = now.date().day();
    } else if (Is(name, "hour")) {
        number = options.Has(QStringLiteral("12")) ? time.hour() % 12 : time.hour();
    } else if (Is(name, "minute")) {
        number = time.minute();
    } else if (Is(name, "second")) {
        number = time.second();
    } else if (Is(name, "milisecond")) {
        number = time.msec();
    } else {
        return std::nullopt;
    }
    QString text = QString::number(number);
    // Only one-digit numbers are padded: 5 becomes "05", or stays "5" with "n0", and 123 stays
    // "123".
    if (text.size() == 1 && !options.Has(QStringLiteral("n0"))) {
        text.prepend(u'0');
    }
    return text;
}

std::optional<QString> TParser::ExpandedValue(const QString& key)
{
    std::optional<QString> value = LookupValue(key, TTagOptions());
    if (value) {
        ParseText(*value);
    }
    return value;
}

QString TParser::ApplyOptions(const QString& value, const TTagOptions& options)
{
    QString result = value;
    // Tags in the value are filled first, so options work on finished text. They run in written
    // order, each on the result of the one before: "r(a,b),r(b,c)" turns "a" into "c". Lookup
    // options such as "s" match nothing in ApplyOption and change nothing there.
    ParseText(result);
    for (const TTagOption& option : options.Items()) {
        ApplyOption(result, option);
    }
    return result;
}

void TParser::ApplyOption(QString& value, const TTagOption& option)
{
    const bool inverted = option.Name.startsWith(u'!');
    const QString name = inverted ? option.Name.mid(1) : option.Name;
    if (Is(name, "if") || Is(name, "find") || Is(name, "isdir") || Is(name, "isfile")) {
        // For a true test, "if" keeps the value and "!if" clears it; for a false one it is the
        // other way round.
        if (RunTest(name, option.Argument) == inverted) {
            value.clear();
        }
        return;
    }
    // Only the tests can be inverted; "!" before another name makes the option do nothing.
    if (inverted) {
        return;
    }
    if (Is(name, "clear")) {
        value.clear();
    } else if (Is(name, "r")) {
        // The first comma divides, so "r(a,b,c)" replaces "a" with "b,c".
        const qsizetype comma = option.Argument.indexOf(u',');
        if (comma < 0) {
            return;
        }
        const auto unescape = [](QString text) {
            return text.replace(QStringLiteral("\\r"), QStringLiteral("\r"))
                .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                .replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        };
        const QString from = unescape(option.Argument.left(comma));
        // Replacing an empty text would put the replacement between every two characters.
        if (!from.isEmpty()) {
            value.replace(from, unescape(option.Argument.mid(comma + 1)), Qt::CaseSensitive);
        }
    } else if (Is(name, "sql")) {
        RunSql(value, option.Argument);
    } else if (Is(name, "file")) {
        // The value so far names the file; the text read takes its place and has its own tags
        // filled.
        value = JoinTextLines(ReadTextFileLines(value));
        ParseText(value);
    } else if (Is(name, "save") || Is(name, "usave")) {
        SaveValue(value, option.Argument, Is(name, "usave"));
        value.clear();
    }
}

bool TParser::RunTest(const QString& test, const QString& argument)
{
    const QChar separator = Is(test, "find") ? u',' : u'=';
    // Only "if" and "find" split their argument: "if(MODE=a|b)" reads MODE and compares it with
    // "a" and "b". The path tests take the whole argument as the key.
    const qsizetype at = Is(test, "if") || Is(test, "find") ? argument.indexOf(separator) : -1;
    const std::optional<QString> value = ExpandedValue(at < 0 ? argument : argument.left(at));
    // An unknown key fails the test, so the inverted form keeps the value.
    if (!value) {
        return false;
    }
    if (Is(test, "isdir")) {
        return QFileInfo(*value).isDir();
    }
    if (Is(test, "isfile")) {
        return QFileInfo(*value).isFile();
    }
    if (at < 0) {
        return !value->isEmpty();
    }
    const QStringList texts = argument.mid(at + 1).split(u'|');
    if (Is(test, "if")) {
        return texts.contains(*value, Qt::CaseInsensitive);
    }
    return std::any_of(
        texts.begin(), texts.end(), [&value](const QString& text) { return value->contains(text, Qt::CaseSensitive); });
}

void TParser::SaveValue(const QString& value, const QString& key, bool unicode)
{
    // The argument is a key whose value names the file, not the name itself; without a value
    // nothing is written.
    if (const std::optional<QString> fileName = ExpandedValue(key)) {
        WriteTextFile(*fileName,
                      JoinTextLines(SplitTextLines(value)),
                      unicode ? TTextEncoding::teUtf16LE : TTextEncoding::teAscii,
                      true);
    }
}

void TParser::RunSql(QString& value, const QString& argument)
{
    // The first item is the key of the connection string. Flags are searched from the second item
    // on, so a key named "force" is not taken for one.
    const QStringList items = SplitCommaText(argument);
    if (items.isEmpty()) {
        return;
    }
    std::optional<QString> connectionString = LookupValue(items.first(), TTagOptions());
    if (!connectionString) {
        return;
    }
    ParseText(*connectionString);
    const auto hasFlag = [&items](const char* flag) {
        return std::any_of(items.begin() + 1, items.end(), [flag](const QString& item) { return Is(item, flag); });
    };
    const bool force = hasFlag("force");
    const bool results = hasFlag("results");

    TSqlBatchRunner runner(*connectionString);
    QString result;
    QString errors;
    for (const QString& batch : SplitSqlBatches(value)) {
        try {
            // A batch without statements leaves the previous result in place: "3", none, "5" ends
            // as "5", and "3", none as "3".
            if (const std::optional<QString> batchResult = runner.Run(batch, results)) {
                result = *batchResult;
            }
        } catch (const ETwError& error) {
            // Set before a possible rethrow and not reset afterwards, so one failure marks the
            // whole run.
            FSqlBatchFailed = true;
            if (FDebug) {
                errors += QStringLiteral("SQL: ") + batch + LineBreak;
            }
            errors += error.Message() + LineBreak;
            if (!force) {
                throw ETwError(errors);
            }
        }
    }
    if (hasFlag("clear")) {
        value.clear();
    } else {
        value = errors.isEmpty() ? result : errors;
    }
}
