/*
 * Reads RTF into a QTextDocument through a cursor, or inserts the data as plain text when the RTF
 * signature is missing. The parser walks the bytes once, with a stack of states that braces push
 * and pop, and routes words and bytes by the destination of the innermost group. Bytes gather
 * until their code page or context changes, are decoded, and join a run of equal character
 * properties. A paragraph's format is applied when the paragraph ends, because its properties may
 * change until then. Ending a paragraph, cell or row therefore starts by flushing the run.
 */
#include "platform/rtf/RtfReader.h"

#include <string_view>
#include <utility>

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QtEndian>

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfDestinations.h"
#include "platform/rtf/RtfTableBuilder.h"
#include "platform/rtf/RtfTableSize.h"
#include "platform/rtf/RtfUnits.h"

namespace
{
    // The stack begins with one state, so the 400th nested group makes 401 entries and is the
    // first to be skipped.
    constexpr int MaxGroupDepth = 400;
    // Twelve points, the size RTF assumes when no \fs is given.
    constexpr int DefaultHalfPoints = 24;
    // Keeps the linear search in CharFormat short; a full cache is emptied as a whole.
    constexpr int MaxCachedCharFormats = 16;

    enum class EDest
    {
        Normal,
        FontTable,
        ColorTable,
        Pict,
        Pn,
        ListTable,
        ListOverrideTable,
        Upr,
    };

    // The common result of both list notations, the older \pn groups and the list tables reached
    // through \ls.
    enum class EListKind
    {
        None,
        Bullet,
        Decimal,
        LowerAlpha,
        UpperAlpha,
        LowerRoman,
        UpperRoman,
    };

    enum class EPictKind
    {
        None,
        Png,
        Jpeg,
        Dib,
        Wmf,
        Other,
    };

    // Character properties in RTF's own units, converted only in CharFormat. The whole struct is
    // compared to find where a run ends and to look up a cached format, so a new property must
    // become a member here to take effect.
    struct TCharProps
    {
        // -1 means no font chosen; CharFormat then takes the document's default font.
        int Font = -1;
        int HalfPoints = DefaultHalfPoints;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool Strike = false;
        int VAlign = 0; // 1 superscript, 2 subscript
        int Fore = 0;   // colour table index; 0 is automatic
        int Back = 0;

        bool operator==(const TCharProps&) const = default;
    };

    // Paragraph properties, mostly in twips. \pard replaces the whole struct, which leaves the
    // character properties alone, and the struct is also the key of the cached block format.
    struct TParaProps
    {
        int Align = 0; // 0 left, 1 centre, 2 right, 3 justified
        int Left = 0;  // twips
        int Right = 0;
        int First = 0;
        int Before = 0;
        int After = 0;
        // 0 leaves the spacing to the document. Otherwise a positive value is a minimum height and
        // a negative one an exact height, unless LineMultiple makes it a multiple in which 240 is
        // one line.
        int LineSpacing = 0;
        bool LineMultiple = false;
        QList<QTextOption::Tab> Tabs;
        // Holds for the next tab stop only: \tqr\tx2880 makes a right tab at 2880, and the \tx
        // after it a left one again.
        QTextOption::TabType NextTabType = QTextOption::LeftTab;
        bool InTable = false;
        bool PageBreakBefore = false;
        bool KeepTogether = false;
        EListKind PnKind = EListKind::None;
        int ListOverride = 0;
        int ListLevel = 0;

        bool operator==(const TParaProps&) const = default;
    };

    // Everything a closing brace restores. State that has to survive the end of a group is kept in
    // TParser instead.
    struct TState
    {
        TCharProps Chr;
        TParaProps Para;
        int Uc = 1;
        EDest Dest = EDest::Normal;
    };

    struct TFont
    {
        QString Name;
        // 0 means the font names no code page and the document's applies.
        int CodePage = 0;
    };

    // Gathers one picture while its group is read. It is reset at \pict and again after the group
    // closes, so sizes and scales do not leak into the next picture.
    struct TPict
    {
        EPictKind Kind = EPictKind::None;
        int Width = 0;
        int Height = 0;
        int GoalWidth = 0;
        int GoalHeight = 0;
        int ScaleX = 100;
        int ScaleY = 100;
        QByteArray Data;
        // The first digit of a pair still waiting for its second, or -1. A line break may split a
        // pair, so it has to last across calls of HandleBytes.
        int HighNibble = -1;
    };

    struct TListLevel
    {
        int Nfc = 0;
        int Start = 1;
    };

    // Gives -1 for a character that is no hex digit; the callers rely on this to pass over blanks
    // and to reject a malformed \'hh.
    int HexValue(char c)
    {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    bool IsLetter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // A number format without a Qt counterpart is shown as a bullet rather than losing the list;
    // 255 is the format's way of saying no number.
    EListKind KindFromNfc(int nfc)
    {
        switch (nfc) {
        case 0:
            return EListKind::Decimal;
        case 1:
            return EListKind::UpperRoman;
        case 2:
            return EListKind::LowerRoman;
        case 3:
            return EListKind::UpperAlpha;
        case 4:
            return EListKind::LowerAlpha;
        case 255:
            return EListKind::None;
        default:
            return EListKind::Bullet;
        }
    }

    // None would also come out as a disc, but ApplyList returns before it asks for a style.
    QTextListFormat::Style ListStyle(EListKind kind)
    {
        switch (kind) {
        case EListKind::Decimal:
            return QTextListFormat::ListDecimal;
        case EListKind::LowerAlpha:
            return QTextListFormat::ListLowerAlpha;
        case EListKind::UpperAlpha:
            return QTextListFormat::ListUpperAlpha;
        case EListKind::LowerRoman:
            return QTextListFormat::ListLowerRoman;
        case EListKind::UpperRoman:
            return QTextListFormat::ListUpperRoman;
        default:
            return QTextListFormat::ListDisc;
        }
    }

    // A device-independent bitmap as a BMP file: the 14-byte file header that RTF and metafiles leave out.
    QImage ImageFromDib(const QByteArray& dib)
    {
        // 40 bytes is the common bitmap header, and the check also keeps the fixed reads below,
        // which end at byte 36, inside the data.
        if (dib.size() < 40) {
            return {};
        }
        const auto* p = reinterpret_cast<const uchar*>(dib.constData());
        const quint32 headerSize = qFromLittleEndian<quint32>(p);
        const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
        const quint32 compression = headerSize >= 20 ? qFromLittleEndian<quint32>(p + 16) : 0;
        quint32 colours = headerSize >= 36 ? qFromLittleEndian<quint32>(p + 32) : 0;
        // A colour count of 0 stands for the full palette at 8 bits or fewer: 8 bits give 256
        // entries.
        if (colours == 0 && bitCount <= 8) {
            colours = 1u << bitCount;
        }
        // With compression 3, a 40-byte header is followed by three 4-byte colour masks; longer
        // headers hold the masks themselves.
        const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
        // The pixels start after the headers, masks and palette: 14 + 40 + 0 + 256 * 4 = 1078 for
        // an 8-bit picture, 54 for a 24-bit one without a palette.
        const quint32 offset = 14 + headerSize + masks + colours * 4;
        QByteArray bmp("BM");
        bmp.resize(14);
        qToLittleEndian<quint32>(static_cast<quint32>(dib.size() + 14), bmp.data() + 2);
        qToLittleEndian<quint32>(0, bmp.data() + 6);
        qToLittleEndian<quint32>(offset, bmp.data() + 10);
        bmp.append(dib);
        return QImage::fromData(bmp, "BMP");
    }

    // The first bitmap record of a Windows metafile, which is all of it that can be shown here.
    QImage ImageFromMetafile(const QByteArray& wmf)
    {
        const auto* p = reinterpret_cast<const uchar*>(wmf.constData());
        qsizetype pos = 0;
        // The size is tested first, so that the signature is not read from data too short to hold
        // it.
        if (wmf.size() >= 22 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
            pos = 22; // placeable header
        }
        // The standard metafile header takes 18 bytes; less than that cannot hold any record.
        if (pos + 18 > wmf.size()) {
            return {};
        }
        pos += qFromLittleEndian<quint16>(p + pos + 2) * 2; // header size in words
        // A record opens with its length in 16-bit words, four bytes, and its function number, two
        // bytes. That makes 6 bytes, or 3 words, the smallest record.
        while (pos + 6 <= wmf.size()) {
            const quint64 words = qFromLittleEndian<quint32>(p + pos);
            const quint16 function = qFromLittleEndian<quint16>(p + pos + 4);
            const quint64 bytes = words * 2;
            // A length below 3 words could leave pos standing still and the loop endless. The
            // 64-bit sum keeps a huge length from wrapping round the test against the end.
            if (words < 3 || pos + bytes > quint64(wmf.size())) {
                return {};
            }
            qsizetype dibOffset = 0;
            if (function == 0x0F43) { // StretchDIBits
                // The bitmap follows the 6-byte record head and the call's parameters, here eleven
                // words, so it starts at byte 28. The two calls below have ten and eight words of
                // parameters.
                dibOffset = 6 + 22;
            } else if (function == 0x0B41) { // DIBStretchBlt
                dibOffset = 6 + 20;
            } else if (function == 0x0940) { // DIBBitBlt
                dibOffset = 6 + 16;
            } else if (function == 0x0000) {
                return {};
            }
            // These records may come without a bitmap; one too short to hold a bitmap header is
            // passed over.
            if (dibOffset > 0 && qsizetype(bytes) > dibOffset + 40) {
                const QImage image = ImageFromDib(wmf.mid(pos + dibOffset, qsizetype(bytes) - dibOffset));
                // A bitmap that cannot be decoded does not end the search; the next record is
                // tried.
                if (!image.isNull()) {
                    return image;
                }
            }
            pos += qsizetype(bytes);
        }
        return {};
    }

    // Parses one input once: FPos and FDone are not reset, so each text needs a new parser. It
    // keeps references to the data and the cursor, which must both outlive Run, and the table
    // builder works on the same cursor.
    class TParser
    {
    public:
        TParser(const QByteArray& data, QTextCursor& cursor)
            : FData(data)
            , FCursor(cursor)
            , FDocument(cursor.document())
            , FTables(cursor)
        {}

        void Run();

    private:
        // The stack keeps at least one state, so last() is valid. The reference does not survive a
        // change of the stack and must be fetched again after Push, Pop or SkipGroup.
        TState& State()
        {
            return FStack.last();
        }

        void Push();
        void Pop();
        void SkipGroup();
        void ParseControl();
        void HandleWord(std::string_view word, bool hasParam, int param);
        bool HandleDestination(std::string_view word, bool starred);
        void HandleBytes(const char* bytes, qsizetype count);
        void HandleText(const QString& text);
        void FlushBytes();
        void FlushRun();
        void EmitText(const QString& text);
        void EndParagraph();
        void ApplyBlockFormat(const TParaProps& para, const TCharProps& chr);
        QTextBlockFormat BlockFormat(const TParaProps& para, EListKind kind, bool pageBreak) const;
        void ApplyList(EListKind kind, int level);
        void EnsureTableContext(bool inTable);
        void EndTable();
        void InsertPicture();
        void Finish(const TState& state);
        QTextCharFormat CharFormat(const TCharProps& props);
        int CurrentCodePage();
        EListKind ListKind(const TParaProps& para) const;

        const QByteArray& FData;
        QTextCursor& FCursor;
        QTextDocument* FDocument;
        qsizetype FPos = 0;
        QList<TState> FStack;
        bool FDone = false;
        // Set by \* and used up by the control word that follows, which it marks as a destination
        // that may be skipped if unknown.
        bool FStarPending = false;
        int FSkipChars = 0;
        int FAnsiCodePage = 1252;
        int FDefaultFont = -1;

        QHash<int, TFont> FFonts;
        // The font table entry being filled, or -1 once its name has ended with a semicolon.
        int FFontTableIndex = -1;
        QList<QColor> FColors;
        int FRed = 0;
        int FGreen = 0;
        int FBlue = 0;
        // Tells a colour given as black from an empty entry, which means the automatic colour.
        bool FColorSet = false;

        // The formats of the character properties last asked for: a text repeats a few of them, and a format made
        // once is also hashed only once by the document. Emptied when fonts or colours change.
        QList<std::pair<TCharProps, QTextCharFormat>> FCharFormats;

        // Likewise the block format of the paragraph properties last applied.
        TParaProps FBlockFormatProps;
        bool FBlockFormatPageBreak = false;
        QTextBlockFormat FBlockFormat;
        // Needed because the cached properties start equal to a default paragraph although no
        // format has been made for it yet.
        bool FBlockFormatValid = false;

        // Bytes not decoded yet. A multi-byte character can arrive as two \'hh, which make sense
        // only when decoded together.
        QByteArray FBytes;
        int FBytesCodePage = 1252;
        // Decoded text not inserted yet, all of it with the properties in FRunProps.
        QString FRunText;
        TCharProps FRunProps;

        TPict FPict;
        EListKind FPnKind = EListKind::None;

        QHash<int, QList<TListLevel>> FLists; // list id -> levels
        QHash<int, int> FListOverrides;       // \ls number -> list id
        int FListId = 0;
        // Levels of the list being read. They are collected first and stored when \listid names
        // the list.
        QList<TListLevel> FListLevels;
        int FOverrideListId = 0;
        int FOverrideLs = 0;

        // Qt deletes a list when its last block leaves it; the guarded pointer then turns null,
        // and ApplyList starts a new list.
        QPointer<QTextList> FList;
        EListKind FListKind = EListKind::None;
        int FListLevel = 0;
        // The block last put into the list. The next paragraph continues the list only if it
        // follows this block directly.
        int FListBlockNumber = -1;

        // Set by \page and carried out by the block format of the next paragraph that ends.
        bool FBlockPageBreak = false;
        bool FParagraphMarkPending = false; // the current block was only opened by the last \par
        TRtfTableBuilder FTables;
    };

    void TParser::Run()
    {
        // The bottom state lies outside all groups. It lets a text without an outer brace be read,
        // and Pop does not remove it.
        FStack.append(TState());
        const qsizetype n = FData.size();
        const char* d = FData.constData();
        while (FPos < n && !FDone) {
            const char c = d[FPos];
            if (c == '{') {
                // The gathered bytes belong to the group as it stands. Decoded after Push or Pop,
                // they would take the properties of another state.
                FlushBytes();
                FSkipChars = 0;
                ++FPos;
                Push();
                if (FStack.size() > MaxGroupDepth) {
                    SkipGroup();
                }
            } else if (c == '}') {
                FlushBytes();
                FSkipChars = 0;
                ++FPos;
                Pop();
            } else if (c == '\\') {
                ParseControl();
            } else if (c == '\r' || c == '\n') {
                // A bare line break has no meaning in RTF; paragraphs end at \par.
                ++FPos;
            } else {
                qsizetype j = FPos;
                // Takes all plain bytes up to the next special character in one call instead of
                // one call per byte.
                while (j < n && d[j] != '\\' && d[j] != '{' && d[j] != '}' && d[j] != '\r' && d[j] != '\n') {
                    ++j;
                }
                HandleBytes(d + FPos, j - FPos);
                FPos = j;
            }
        }
        // The input ended before its outer group was closed. What has been read is still finished,
        // with the properties of the innermost group.
        if (!FDone) {
            FlushBytes();
            Finish(State());
        }
    }

    void TParser::Push()
    {
        FStack.append(State());
    }

    void TParser::Pop()
    {
        // A closing brace too many is ignored.
        if (FStack.size() <= 1) {
            return;
        }
        // Copied out because the destinations of child and parent are compared below. Only the
        // group that began a destination ends it; one nested in it has the same destination as its
        // parent and does nothing.
        const TState closing = FStack.takeLast();
        TState& parent = State();
        if (closing.Dest == EDest::Pict && parent.Dest != EDest::Pict) {
            // A picture inside some other destination, such as a list number, is read but not
            // inserted.
            if (parent.Dest == EDest::Normal) {
                InsertPicture();
            }
            FPict = TPict();
        } else if (closing.Dest == EDest::Pn && parent.Dest != EDest::Pn) {
            // The \pn group describes the paragraph around it, so its result goes to the parent
            // before it would be lost with the group.
            parent.Para.PnKind = FPnKind;
        }
        // Accepts a last colour that has no semicolon after it.
        if (closing.Dest == EDest::ColorTable && parent.Dest != EDest::ColorTable && FColorSet) {
            FColors.append(QColor(FRed, FGreen, FBlue));
            FColorSet = false;
            FCharFormats.clear();
        }
        if (FStack.size() == 1) {
            // The outer group has closed. Its own properties are passed on, since the bottom state
            // beneath it holds only defaults, and whatever follows the group is not read.
            Finish(closing);
            FDone = true;
        }
    }

    // Skips the rest of the current group, which was pushed already, and pops it.
    void TParser::SkipGroup()
    {
        const qsizetype n = FData.size();
        const char* d = FData.constData();
        int depth = 1;
        while (FPos < n) {
            const char c = d[FPos];
            if (c == '\\') {
                // Binary data may contain braces that are no group marks, so it is stepped over by
                // its stated length: after \bin5 and one blank, the next 5 bytes are not looked
                // at.
                if (FPos + 4 < n && d[FPos + 1] == 'b' && d[FPos + 2] == 'i' && d[FPos + 3] == 'n'
                    && (IsDigit(d[FPos + 4]) || d[FPos + 4] == '-')) {
                    qsizetype j = FPos + 4;
                    qint64 count = 0;
                    // Stops once count has reached the size of the input, which keeps the number
                    // from overflowing; the jump below is cut off at the end of the data anyway.
                    while (j < n && IsDigit(d[j]) && count < n) {
                        count = count * 10 + (d[j] - '0');
                        ++j;
                    }
                    if (j < n && d[j] == ' ') {
                        ++j;
                    }
                    FPos = j + qMin<qint64>(count, n - j);
                    continue;
                }
                // Steps over the backslash and the character after it, so that \{ and \} do not
                // change the depth.
                FPos += 2;
                continue;
            }
            ++FPos;
            if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                break;
            }
        }
        FSkipChars = 0;
        FStack.removeLast();
        // Reached when a skipped destination stood outside all groups; State() needs an entry to
        // refer to.
        if (FStack.isEmpty()) {
            FStack.append(TState());
        }
    }

    void TParser::ParseControl()
    {
        const qsizetype n = FData.size();
        const char* d = FData.constData();
        // A backslash as the very last byte starts nothing and is dropped.
        if (FPos + 1 >= n) {
            FPos = n;
            return;
        }
        const char c = d[FPos + 1];
        if (IsLetter(c)) {
            FlushBytes();
            qsizetype j = FPos + 1;
            // Takes up to 32 letters, which bounds the length of a control word.
            while (j < n && IsLetter(d[j]) && j - FPos <= 32) {
                ++j;
            }
            // Points into the input and copies nothing, so it is valid only while FData is.
            const std::string_view word(d + FPos + 1, static_cast<size_t>(j - FPos - 1));
            bool negative = false;
            bool hasParam = false;
            qint64 param = 0;
            // A hyphen belongs to the number only when a digit follows; otherwise it is left as
            // text.
            if (j < n && d[j] == '-' && j + 1 < n && IsDigit(d[j + 1])) {
                negative = true;
                ++j;
            }
            while (j < n && IsDigit(d[j])) {
                hasParam = true;
                // Growth stops after at most nine digits, so the value fits an int; the digits
                // beyond are consumed without being used.
                if (param < 100000000) {
                    param = param * 10 + (d[j] - '0');
                }
                ++j;
            }
            // One blank ends the control word and belongs to it. A second blank is text.
            if (j < n && d[j] == ' ') {
                ++j;
            }
            // Set before the word is handled, because \bin and skipped groups move on from here.
            FPos = j;
            // A control word counts as one fallback character. \bin is exempt, because its data
            // must still be stepped over or the parser would read it as RTF.
            if (FSkipChars > 0 && word != "bin") {
                --FSkipChars;
                return;
            }
            HandleWord(word, hasParam, static_cast<int>(negative ? -param : param));
            return;
        }
        FPos += 2;
        switch (c) {
        case '\'': {
            const int hi = FPos < n ? HexValue(d[FPos]) : -1;
            const int lo = FPos + 1 < n ? HexValue(d[FPos + 1]) : -1;
            // Without two hex digits only the \' is dropped, and what follows is read as text.
            if (hi < 0 || lo < 0) {
                return;
            }
            FPos += 2;
            // \'e9 gives 14 * 16 + 9 = 233. The byte joins those before it without a flush, so
            // that the halves of a multi-byte character meet.
            const char byte = static_cast<char>(hi * 16 + lo);
            HandleBytes(&byte, 1);
            return;
        }
        case '\\':
        case '{':
        case '}':
            // FPos is already past both characters, so the escaped one stands just before it.
            HandleBytes(d + FPos - 1, 1);
            return;
        default:
            break;
        }
        FlushBytes();
        // Any other control symbol also counts as one fallback character.
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        switch (c) {
        case '~':
            HandleText(QString(QChar(0x00A0)));
            break;
        case '_':
            HandleText(QString(QChar(0x2011)));
            break;
        case '*':
            // Only noted here; HandleWord applies it to the next word.
            FStarPending = true;
            break;
        // A backslash before a line break means the same as \par.
        case '\r':
        case '\n':
            if (State().Dest == EDest::Normal) {
                EndParagraph();
            }
            break;
        default:
            break;
        }
    }

    // Starred destinations the reader does not know are skipped like those whose text is not part of the document.
    bool TParser::HandleDestination(std::string_view word, bool starred)
    {
        // The known names are tested before the star, so \*\shppict and \*\listtable are read, not
        // skipped. True means the word is dealt with; the reference is stale after SkipGroup,
        // which pops the state.
        TState& state = State();
        if (word == "fonttbl") {
            state.Dest = EDest::FontTable;
        } else if (word == "colortbl") {
            state.Dest = EDest::ColorTable;
            FColorSet = false;
        } else if (word == "pict") {
            state.Dest = EDest::Pict;
            FPict = TPict();
        } else if (word == "pn") {
            state.Dest = EDest::Pn;
            FPnKind = EListKind::None;
        } else if (word == "listtable") {
            state.Dest = EDest::ListTable;
        } else if (word == "listoverridetable") {
            state.Dest = EDest::ListOverrideTable;
        } else if (word == "upr") {
            state.Dest = EDest::Upr;
        } else if (word == "ud") {
            state.Dest = EDest::Normal;
        } else if (word == "shppict") {
            // the picture inside is read as usual
        } else if (starred || RtfDestinations::IsSkipped(word)) {
            SkipGroup();
        } else {
            return false;
        }
        return true;
    }

    void TParser::HandleWord(std::string_view word, bool hasParam, int param)
    {
        const bool starred = FStarPending;
        // Cleared at once, so that the star marks this word and no later one.
        FStarPending = false;
        if ((starred || RtfDestinations::IsRead(word) || RtfDestinations::IsSkipped(word))
            && HandleDestination(word, starred)) {
            return;
        }
        TState& state = State();
        // A switch without a number turns on: \b is 1, \b0 is 0.
        const int value = hasParam ? param : 1;
        if (state.Dest == EDest::FontTable || state.Dest == EDest::ColorTable) {
            // Cached formats were made from the fonts and colours that may be changing now.
            FCharFormats.clear();
        }
        switch (state.Dest) {
        case EDest::FontTable:
            if (word == "f") {
                FFontTableIndex = param;
                // A number defined twice starts afresh and loses its earlier name and code page.
                FFonts[param] = TFont();
            } else if (word == "fcharset" && FFonts.contains(FFontTableIndex)) {
                FFonts[FFontTableIndex].CodePage = TRtfCodePage::FromCharset(param);
            } else if (word == "cpg" && FFonts.contains(FFontTableIndex)) {
                FFonts[FFontTableIndex].CodePage = param;
            } else if (word == "u" && FFonts.contains(FFontTableIndex) && param >= -32768 && param <= 65535) {
                // RTF writes the number as a signed 16-bit value, so characters from 0x8000 on may
                // come as negative numbers: -10179 + 65536 = 55357, which is 0xD83D.
                FFonts[FFontTableIndex].Name.append(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
                FSkipChars = state.Uc;
            }
            return;
        case EDest::ColorTable:
            if (word == "red") {
                FRed = qBound(0, param, 255);
                FColorSet = true;
            } else if (word == "green") {
                FGreen = qBound(0, param, 255);
                FColorSet = true;
            } else if (word == "blue") {
                FBlue = qBound(0, param, 255);
                FColorSet = true;
            }
            return;
        case EDest::Pict:
            if (word == "pngblip") {
                FPict.Kind = EPictKind::Png;
            } else if (word == "jpegblip") {
                FPict.Kind = EPictKind::Jpeg;
            } else if (word == "dibitmap") {
                FPict.Kind = EPictKind::Dib;
            } else if (word == "wmetafile") {
                FPict.Kind = EPictKind::Wmf;
            } else if (word == "emfblip" || word == "wbitmap" || word == "macpict" || word == "pmmetafile") {
                FPict.Kind = EPictKind::Other;
            } else if (word == "picw") {
                FPict.Width = param;
            } else if (word == "pich") {
                FPict.Height = param;
            } else if (word == "picwgoal") {
                FPict.GoalWidth = param;
            } else if (word == "pichgoal") {
                FPict.GoalHeight = param;
            } else if (word == "picscalex") {
                FPict.ScaleX = param;
            } else if (word == "picscaley") {
                FPict.ScaleY = param;
            } else if (word == "bin" && param > 0) {
                // Raw picture bytes in place of hex digits. They are taken straight from the
                // input, cut off at its end, and FPos moves past them so that they are not parsed.
                const qsizetype count = qMin<qsizetype>(param, FData.size() - FPos);
                FPict.Data.append(FData.constData() + FPos, count);
                FPos += count;
            }
            return;
        case EDest::Pn:
            if (word == "pnlvlblt") {
                FPnKind = EListKind::Bullet;
            } else if (word == "pnlvlcont") {
                FPnKind = EListKind::None;
            } else if (word == "pndec") {
                FPnKind = EListKind::Decimal;
            } else if (word == "pnlcltr") {
                FPnKind = EListKind::LowerAlpha;
            } else if (word == "pnucltr") {
                FPnKind = EListKind::UpperAlpha;
            } else if (word == "pnlcrm") {
                FPnKind = EListKind::LowerRoman;
            } else if (word == "pnucrm") {
                FPnKind = EListKind::UpperRoman;
            } else if (word == "pnlvlbody" && FPnKind == EListKind::None) {
                // Numbered text without a stated style counts in decimals. A style word later in
                // the group still replaces this, and one given earlier is kept.
                FPnKind = EListKind::Decimal;
            }
            return;
        case EDest::ListTable:
            if (word == "list") {
                FListId = 0;
                FListLevels.clear();
            } else if (word == "listlevel") {
                // Levels are stored in the order they appear, and \ilvl later serves as their
                // index.
                FListLevels.append(TListLevel());
            } else if ((word == "levelnfc" || word == "levelnfcn") && !FListLevels.isEmpty()) {
                FListLevels.last().Nfc = param;
            } else if (word == "levelstartat" && !FListLevels.isEmpty()) {
                FListLevels.last().Start = param;
            } else if (word == "listid") {
                FListId = param;
                // The levels stand before \listid in a list's group, so they are complete here.
                FLists.insert(param, FListLevels);
            }
            return;
        case EDest::ListOverrideTable:
            if (word == "listoverride") {
                FOverrideListId = 0;
                FOverrideLs = 0;
            } else if (word == "listid") {
                FOverrideListId = param;
            } else if (word == "ls") {
                FOverrideLs = param;
            }
            // \listid and \ls are stored as a pair once both are known, whichever comes first.
            if (FOverrideLs != 0 && FOverrideListId != 0) {
                FListOverrides.insert(FOverrideLs, FOverrideListId);
            }
            return;
        case EDest::Upr:
            return;
        case EDest::Normal:
            break;
        }

        // From here on the word belongs to the document's text. The other destinations have
        // returned.
        TCharProps& chr = state.Chr;
        TParaProps& para = state.Para;
        if (word == "par" || word == "sect") {
            EndParagraph();
        } else if (word == "line") {
            // Breaks the line inside the paragraph, so the block and its format go on.
            HandleText(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            HandleText(QStringLiteral("\t"));
        } else if (word == "page") {
            // The break goes before the next paragraph. A block's length counts its end mark, so
            // more than 1 means it holds text, which must be ended first to stay on the old page.
            // Inside a table the word has no effect.
            FlushRun();
            if (!FTables.IsOpen() && !para.InTable) {
                if (FCursor.block().length() > 1) {
                    EndParagraph();
                }
                FBlockPageBreak = true;
            }
        } else if (word == "u") {
            if (param >= -32768 && param <= 65535) {
                HandleText(QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
            }
            FSkipChars = state.Uc;
        } else if (word == "uc") {
            state.Uc = qBound(0, param, 10);
        } else if (word == "ansicpg") {
            FAnsiCodePage = param;
        } else if (word == "deff") {
            FDefaultFont = param;
            // Cached formats without a font of their own were made with the previous default.
            FCharFormats.clear();
            chr.Font = param;
        } else if (word == "plain") {
            chr = TCharProps();
            chr.Font = FDefaultFont;
        } else if (word == "f") {
            chr.Font = param;
        } else if (word == "fs") {
            // A missing or non-positive size returns to the default.
            chr.HalfPoints = hasParam && param > 0 ? qMin(param, 3276) : DefaultHalfPoints;
        } else if (word == "b") {
            chr.Bold = value != 0;
        } else if (word == "i") {
            chr.Italic = value != 0;
        } else if (word == "ulnone") {
            chr.Underline = false;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash"
                   || word == "uldashd" || word == "uldashdd" || word == "ulth" || word == "ulwave" || word == "ulhwave"
                   || word == "ululdbwave" || word == "ulthd" || word == "ulthdash") {
            chr.Underline = value != 0;
        } else if (word == "strike" || word == "striked") {
            chr.Strike = value != 0;
        } else if (word == "super") {
            chr.VAlign = 1;
        } else if (word == "sub") {
            chr.VAlign = 2;
        } else if (word == "nosupersub") {
            chr.VAlign = 0;
        } else if (word == "cf") {
            chr.Fore = param;
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            // These words all end in one background colour, and the last one read wins.
            chr.Back = param;
        } else if (word == "pard") {
            // Also clears InTable: text after a table leaves it because \pard comes without a new
            // \intbl.
            para = TParaProps();
        } else if (word == "ql") {
            para.Align = 0;
        } else if (word == "qc") {
            para.Align = 1;
        } else if (word == "qr") {
            para.Align = 2;
        } else if (word == "qj" || word == "qd") {
            para.Align = 3;
        } else if (word == "li" || word == "lin") {
            para.Left = param;
        } else if (word == "ri" || word == "rin") {
            para.Right = param;
        } else if (word == "fi") {
            para.First = param;
        } else if (word == "sb") {
            para.Before = param;
        } else if (word == "sa") {
            para.After = param;
        } else if (word == "sl") {
            para.LineSpacing = param;
        } else if (word == "slmult") {
            para.LineMultiple = param != 0;
        } else if (word == "tqr") {
            para.NextTabType = QTextOption::RightTab;
        } else if (word == "tqc") {
            para.NextTabType = QTextOption::CenterTab;
        } else if (word == "tqdec") {
            para.NextTabType = QTextOption::DelimiterTab;
        } else if (word == "tx" || word == "tb") {
            QTextOption::Tab tab(RtfUnits::TwipsToPixels(param), para.NextTabType);
            if (para.NextTabType == QTextOption::DelimiterTab) {
                // Numbers line up at a decimal point, whatever the locale.
                tab.delimiter = QLatin1Char('.');
            }
            para.Tabs.append(tab);
            para.NextTabType = QTextOption::LeftTab;
        } else if (word == "pagebb") {
            para.PageBreakBefore = true;
        } else if (word == "keep") {
            para.KeepTogether = true;
        } else if (word == "ls") {
            para.ListOverride = param;
        } else if (word == "ilvl") {
            // RTF lists have nine levels, 0 to 8.
            para.ListLevel = qBound(0, param, 8);
        } else if (word == "intbl") {
            para.InTable = true;
        } else if (word == "trowd") {
            FTables.BeginRowDefinition();
        } else if (word == "clmgf") {
            FTables.MarkMerge(ERtfCellMerge::cmFirst);
        } else if (word == "clmrg") {
            FTables.MarkMerge(ERtfCellMerge::cmNext);
        } else if (word == "clvmgf") {
            FTables.MarkMerge(ERtfCellMerge::cmVerticalFirst);
        } else if (word == "clvmrg") {
            FTables.MarkMerge(ERtfCellMerge::cmVerticalNext);
        } else if (word == "cellx") {
            FTables.DefineCell(param);
        } else if (word == "trgaph") {
            FTables.SetGap(param);
        } else if (word == "brdrs" || word == "brdrth" || word == "brdrdb" || word == "brdrdot" || word == "brdrdash"
                   || word == "brdrsh") {
            FTables.SetBorders();
        } else if (word == "cell" || word == "nestcell") {
            FlushRun();
            // Opens the table even where \intbl was left out, since a cell can end only inside
            // one. The text and its paragraph format must be in place before the cell is ended.
            EnsureTableContext(true);
            ApplyBlockFormat(para, chr);
            FTables.EndCell();
        } else if (word == "row" || word == "nestrow") {
            FlushRun();
            FTables.EndRow();
        } else if (word == "emdash") {
            HandleText(QString(QChar(0x2014)));
        } else if (word == "endash") {
            HandleText(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            HandleText(QString(QChar(0x2022)));
        } else if (word == "lquote") {
            HandleText(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            HandleText(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            HandleText(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            HandleText(QString(QChar(0x201D)));
        } else if (word == "emspace") {
            HandleText(QString(QChar(0x2003)));
        } else if (word == "enspace") {
            HandleText(QString(QChar(0x2002)));
        } else if (word == "bin" && param > 0) {
            // Binary data outside a picture is of no use here, but must be stepped over like any
            // other.
            FPos += qMin<qsizetype>(param, FData.size() - FPos);
        }
    }

    // The current font's own code page goes before the document's, so a font with charset 204 has
    // its bytes read as 1251 in a text declared as 1252.
    int TParser::CurrentCodePage()
    {
        const auto it = FFonts.constFind(State().Chr.Font);
        if (it != FFonts.constEnd() && it->CodePage > 0) {
            return it->CodePage;
        }
        return FAnsiCodePage;
    }

    void TParser::HandleBytes(const char* bytes, qsizetype count)
    {
        // Drops fallback bytes first. With one left to drop, ?abc loses the question mark and abc
        // goes on as text.
        if (FSkipChars > 0) {
            const qsizetype skipped = qMin<qsizetype>(FSkipChars, count);
            FSkipChars -= static_cast<int>(skipped);
            bytes += skipped;
            count -= skipped;
        }
        if (count <= 0) {
            return;
        }
        TState& state = State();
        if (state.Dest == EDest::FontTable || state.Dest == EDest::ColorTable) {
            FCharFormats.clear();
        }
        switch (state.Dest) {
        case EDest::Normal: {
            const int codePage = CurrentCodePage();
            // The waiting bytes are decoded with the page they were gathered under before bytes of
            // another page are added.
            if (!FBytes.isEmpty() && codePage != FBytesCodePage) {
                FlushBytes();
            }
            FBytesCodePage = codePage;
            FBytes.append(bytes, count);
            return;
        }
        case EDest::FontTable: {
            if (!FFonts.contains(FFontTableIndex)) {
                return;
            }
            TFont& font = FFonts[FFontTableIndex];
            const QByteArray text(bytes, count);
            // The name ends at the semicolon. Before that it may arrive in several pieces, so each
            // is appended and the blanks are trimmed only at the end.
            const qsizetype end = text.indexOf(';');
            font.Name += TRtfCodePage::Decode(end < 0 ? text : text.left(end),
                                              font.CodePage > 0 ? font.CodePage : FAnsiCodePage);
            if (end >= 0) {
                font.Name = font.Name.trimmed();
                FFontTableIndex = -1;
            }
            return;
        }
        case EDest::ColorTable:
            for (qsizetype k = 0; k < count; ++k) {
                if (bytes[k] == ';') {
                    // An entry without components becomes an invalid colour, which CharFormat
                    // leaves out. It still takes its place in the table, because \cf counts
                    // entries.
                    FColors.append(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
                    FColorSet = false;
                    FRed = FGreen = FBlue = 0;
                }
            }
            return;
        case EDest::Pict:
            for (qsizetype k = 0; k < count; ++k) {
                const int nibble = HexValue(bytes[k]);
                // Passes over blanks between the digits.
                if (nibble < 0) {
                    continue;
                }
                if (FPict.HighNibble < 0) {
                    FPict.HighNibble = nibble;
                } else {
                    // The digits 8 and 9 give 8 * 16 + 9 = 137.
                    FPict.Data.append(static_cast<char>(FPict.HighNibble * 16 + nibble));
                    FPict.HighNibble = -1;
                }
            }
            return;
        default:
            return;
        }
    }

    // Takes characters that come from control words. Waiting bytes are flushed first to keep the
    // order, and the text counts as a single fallback character when one is due to be dropped.
    void TParser::HandleText(const QString& text)
    {
        FlushBytes();
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        if (State().Dest == EDest::Normal) {
            EmitText(text);
        }
    }

    void TParser::FlushBytes()
    {
        if (FBytes.isEmpty()) {
            return;
        }
        const QString text = TRtfCodePage::Decode(FBytes, FBytesCodePage);
        // Cleared before EmitText, which can come back here through FlushRun and would otherwise
        // decode the same bytes again without end.
        FBytes.clear();
        EmitText(text);
    }

    void TParser::EmitText(const QString& text)
    {
        const TState& state = State();
        EnsureTableContext(state.Para.InTable);
        // A change of properties ends the run. Equal ones let it grow, so that a sentence with
        // many escapes is inserted in one piece.
        if (!FRunText.isEmpty() && !(FRunProps == state.Chr)) {
            FlushRun();
        }
        FRunProps = state.Chr;
        FRunText += text;
    }

    void TParser::FlushRun()
    {
        // Waiting bytes are text as well; they may lengthen the run or cut it before the rest is
        // inserted.
        FlushBytes();
        if (FRunText.isEmpty()) {
            return;
        }
        FCursor.insertText(FRunText, CharFormat(FRunProps));
        FRunText.clear();
        // The block now has content, so Finish must not remove it.
        FParagraphMarkPending = false;
    }

    QTextCharFormat TParser::CharFormat(const TCharProps& props)
    {
        for (const auto& [known, format] : std::as_const(FCharFormats)) {
            if (known == props) {
                return format;
            }
        }
        QTextCharFormat format;
        // A font missing from the table, or one without a name, sets no family and leaves it to
        // the document.
        const auto font = FFonts.constFind(props.Font >= 0 ? props.Font : FDefaultFont);
        if (font != FFonts.constEnd() && !font->Name.isEmpty()) {
            format.setFontFamilies(QStringList {font->Name});
        }
        // \fs counts half points, so 24 becomes 12 points.
        format.setFontPointSize(props.HalfPoints / 2.0);
        format.setFontWeight(props.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(props.Italic);
        format.setFontUnderline(props.Underline);
        format.setFontStrikeOut(props.Strike);
        if (props.VAlign == 1) {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (props.VAlign == 2) {
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        }
        // Entry 0 is the automatic colour. An index beyond the table or an automatic entry sets
        // nothing, so the document's own colour shows.
        if (props.Fore > 0 && props.Fore < FColors.size() && FColors.at(props.Fore).isValid()) {
            format.setForeground(FColors.at(props.Fore));
        }
        if (props.Back > 0 && props.Back < FColors.size() && FColors.at(props.Back).isValid()) {
            format.setBackground(FColors.at(props.Back));
        }
        if (FCharFormats.size() >= MaxCachedCharFormats) {
            FCharFormats.clear();
        }
        FCharFormats.append({props, format});
        return format;
    }

    // Follows \ls to a list id, the id to its levels, and \ilvl to one of them. If \ls1 leads to
    // list 7 and its level 0 has format 2, the result is LowerRoman; when a step fails, the kind
    // from \pn applies.
    EListKind TParser::ListKind(const TParaProps& para) const
    {
        if (para.ListOverride > 0) {
            const auto list = FLists.constFind(FListOverrides.value(para.ListOverride));
            if (list != FLists.constEnd() && para.ListLevel < list->size()) {
                return KindFromNfc(list->at(para.ListLevel).Nfc);
            }
        }
        return para.PnKind;
    }

    void TParser::EndParagraph()
    {
        FlushRun();
        const TState& state = State();
        EnsureTableContext(state.Para.InTable);
        // Formats the block that ends, so it must come before insertBlock moves the cursor into
        // the next one.
        ApplyBlockFormat(state.Para, state.Chr);
        FCursor.insertBlock();
        FBlockPageBreak = false;
        // Finish removes the new block again if nothing is put into it.
        FParagraphMarkPending = true;
    }

    void TParser::ApplyBlockFormat(const TParaProps& para, const TCharProps& chr)
    {
        const EListKind kind = ListKind(para);
        const bool pageBreak = FBlockPageBreak || para.PageBreakBefore;
        // Paragraphs in a row tend to share their properties, so the last format is used again
        // until they or the page break differ.
        if (!FBlockFormatValid || !(para == FBlockFormatProps) || pageBreak != FBlockFormatPageBreak) {
            FBlockFormat = BlockFormat(para, kind, pageBreak);
            FBlockFormatProps = para;
            FBlockFormatPageBreak = pageBreak;
            FBlockFormatValid = true;
        }
        FCursor.setBlockFormat(FBlockFormat);
        FCursor.setBlockCharFormat(CharFormat(chr));
        // Comes last because Qt keeps list membership in the block's format, which setBlockFormat
        // has just replaced.
        ApplyList(kind, para.ListLevel);
    }

    QTextBlockFormat TParser::BlockFormat(const TParaProps& para, EListKind kind, bool pageBreak) const
    {
        QTextBlockFormat format;
        switch (para.Align) {
        case 1:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case 2:
            format.setAlignment(Qt::AlignRight);
            break;
        case 3:
            format.setAlignment(Qt::AlignJustify);
            break;
        default:
            format.setAlignment(Qt::AlignLeft);
            break;
        }
        // Qt itself indents a list block by one step per level, while RTF's left indent already
        // includes that. With an indent width of 40, level 1 takes 80 off the margin, which stops
        // at 0.
        const int listIndent = kind == EListKind::None ? 0 : para.ListLevel + 1;
        const double indentWidth = FDocument->indentWidth();
        format.setLeftMargin(qMax(0.0, RtfUnits::TwipsToPixels(para.Left) - listIndent * indentWidth));
        format.setRightMargin(RtfUnits::TwipsToPixels(para.Right));
        format.setTextIndent(RtfUnits::TwipsToPixels(para.First));
        format.setTopMargin(RtfUnits::TwipsToPixels(para.Before));
        format.setBottomMargin(RtfUnits::TwipsToPixels(para.After));
        if (para.LineSpacing != 0) {
            if (para.LineMultiple) {
                // 360 gives 150 per cent of the line height; the sign is ignored for multiples.
                format.setLineHeight(qAbs(para.LineSpacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            } else if (para.LineSpacing > 0) {
                format.setLineHeight(RtfUnits::TwipsToPixels(para.LineSpacing), QTextBlockFormat::MinimumHeight);
            } else {
                // A negative value is an exact height and is turned positive here.
                format.setLineHeight(RtfUnits::TwipsToPixels(-para.LineSpacing), QTextBlockFormat::FixedHeight);
            }
        }
        if (!para.Tabs.isEmpty()) {
            format.setTabPositions(para.Tabs);
        }
        if (pageBreak) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        if (para.KeepTogether) {
            format.setNonBreakableLines(true);
        }
        return format;
    }

    void TParser::ApplyList(EListKind kind, int level)
    {
        const QTextBlock block = FCursor.block();
        QTextList* current = block.textList();
        if (kind == EListKind::None) {
            if (current) {
                current->remove(block);
            }
            FList = nullptr;
            return;
        }
        // A list goes on only with the same kind and level in the block right after its last one.
        // Inside a table each list paragraph starts a list of its own.
        const bool continues = FList && FListKind == kind && FListLevel == level
                               && FListBlockNumber == block.blockNumber() - 1 && !FTables.IsOpen();
        if (continues) {
            if (current != FList) {
                if (current) {
                    current->remove(block);
                }
                FList->add(block);
            }
        } else {
            // The block may have taken over the list of the paragraph before it, and has to leave
            // that one before it starts another.
            if (current) {
                current->remove(block);
            }
            QTextListFormat listFormat;
            listFormat.setStyle(ListStyle(kind));
            // Qt counts list indents from 1, RTF levels from 0; BlockFormat takes the same number
            // of steps off the margin.
            listFormat.setIndent(level + 1);
            FList = FCursor.createList(listFormat);
        }
        FListKind = kind;
        FListLevel = level;
        FListBlockNumber = block.blockNumber();
    }

    // Opens, continues or closes the table to match the paragraph at hand. It must run before
    // text, a picture or a paragraph end reaches the cursor.
    void TParser::EnsureTableContext(bool inTable)
    {
        if (inTable) {
            FParagraphMarkPending = false;
            if (FTables.IsOpen()) {
                FTables.Continue();
                return;
            }
            // The flag of each open group, outermost first, goes along with the read position,
            // since the rest of the input alone does not tell which groups are in a table.
            QList<bool> groupsInTable;
            groupsInTable.reserve(FStack.size());
            for (const TState& state : std::as_const(FStack)) {
                groupsInTable.append(state.Para.InTable);
            }
            FTables.Open(TRtfTableSize::Ahead(FData, FPos, groupsInTable));
            // A list from before the table must not continue inside it; EndTable does the same on
            // the way out.
            FList = nullptr;
        } else if (FTables.IsOpen()) {
            EndTable();
        }
    }

    void TParser::EndTable()
    {
        FTables.Close();
        FParagraphMarkPending = false;
        FList = nullptr;
    }

    void TParser::InsertPicture()
    {
        QVariant resource;
        QSize pixels;
        if (FPict.Kind == EPictKind::Png || FPict.Kind == EPictKind::Jpeg) {
            QBuffer buffer(&FPict.Data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // Reads the size without keeping a decoded image. A picture whose size cannot be read
            // is left out before anything in the document is touched.
            pixels = reader.size();
            if (!pixels.isValid()) {
                return;
            }
            // PNG and JPEG are stored as they came, still compressed; the other kinds are stored
            // as decoded images.
            resource = FPict.Data;
        } else {
            const QImage image = FPict.Kind == EPictKind::Dib   ? ImageFromDib(FPict.Data)
                                 : FPict.Kind == EPictKind::Wmf ? ImageFromMetafile(FPict.Data)
                                                                : QImage();
            if (image.isNull()) {
                return;
            }
            pixels = image.size();
            resource = image;
        }
        // Text read before the picture has to be inserted before it.
        FlushRun();
        EnsureTableContext(State().Para.InTable);
        // The name comes from the content, so a picture that occurs twice is stored once and
        // shared.
        const QByteArray hash = QCryptographicHash::hash(FPict.Data, QCryptographicHash::Md5).toHex();
        const QUrl name(QStringLiteral("rtfimage:") + QString::fromLatin1(hash));
        if (!FDocument->resource(QTextDocument::ImageResource, name).isValid()) {
            FDocument->addResource(QTextDocument::ImageResource, name, resource);
        }
        QTextImageFormat format;
        format.setName(name.toString());
        double width = pixels.width();
        double height = pixels.height();
        // The goal size, in twips, is used only when both sides are given; otherwise the picture
        // keeps its size in pixels.
        if (FPict.GoalWidth > 0 && FPict.GoalHeight > 0) {
            width = RtfUnits::TwipsToPixels(FPict.GoalWidth);
            height = RtfUnits::TwipsToPixels(FPict.GoalHeight);
        }
        // The scale is in per cent: 200 pixels at 50 become 100. A scale of 0 or less counts as 1,
        // so the size stays above nothing.
        width = width * qMax(1, FPict.ScaleX) / 100.0;
        height = height * qMax(1, FPict.ScaleY) / 100.0;
        format.setWidth(width);
        format.setHeight(height);
        FCursor.insertImage(format);
        FParagraphMarkPending = false;
    }

    // The mark of the last paragraph ends it; it opens no empty paragraph after it.
    void TParser::Finish(const TState& state)
    {
        FlushRun();
        if (FTables.IsOpen()) {
            EndTable();
        }
        const QTextBlock previous = FCursor.block().previous();
        // The block is removed only if it is empty, was opened by the last \par and carries no
        // page break. The block before it must lie in the same frame, so that it is not joined to
        // a table cell.
        if (FParagraphMarkPending && !FBlockPageBreak && FCursor.block().length() <= 1 && previous.isValid()
            && QTextCursor(previous).currentFrame() == FCursor.currentFrame()) {
            // Deletes the paragraph mark, which joins the empty block to the one before and keeps
            // that block's format.
            FCursor.deletePreviousChar();
            return;
        }
        // The last paragraph had no \par to apply its format, so this is done here.
        ApplyBlockFormat(state.Para, state.Chr);
    }

    void InsertPlainText(const QByteArray& data, QTextCursor& cursor)
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(data);
        // Bytes that are not valid UTF-8 are taken as Windows-1252 text and decoded again from the
        // start.
        if (utf8.hasError()) {
            text = TRtfCodePage::Decode(data, 1252);
        }
        // Pairs are replaced first; otherwise the next step would turn each \r\n into two line
        // breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(text);
    }
} // namespace

// White space before the signature is allowed. Data shorter than the signature simply does not
// match.
bool TRtfReader::IsRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t')) {
        ++i;
    }
    return data.mid(i, 5) == "{\\rtf";
}

void TRtfReader::Read(const QByteArray& data, QTextDocument& document)
{
    // Replacing the whole text leaves nothing to undo; recording every insertion would only cost time.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.setBlockFormat(QTextBlockFormat());
    Insert(data, cursor);
    // Gives the document back the setting it came with, whether on or off.
    document.setUndoRedoEnabled(undo);
}

// Inserts at the cursor and keeps the rest of the document. The edit block makes the whole
// insertion one undo step and puts off the layout until it is done.
void TRtfReader::Insert(const QByteArray& data, QTextCursor& cursor)
{
    cursor.beginEditBlock();
    if (IsRtf(data)) {
        TParser(data, cursor).Run();
    } else {
        InsertPlainText(data, cursor);
    }
    cursor.endEditBlock();
}
