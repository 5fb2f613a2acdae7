/*
 * Stores a recorded report as a binary snapshot and reads it back. TSnapshotWriter and
 * TSnapshotReader mirror each other field by field: a header with version, title and page count,
 * then each page with its item count and tagged items, then the end mark. No field names or item
 * lengths are stored, so a change to one side needs the same change on the other. Both run on a
 * stream set up by Prepare, and failures reach the caller as EReportCanvasError.
 */
#include "platform/reportcanvas/ReportDocument.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include "platform/reportcanvas/ReportCanvasError.h"

namespace
{
    // "VTREPORT", the format version, then the pages; an end mark shows that nothing was cut off.
    constexpr char Magic[] = "VTREPORT";
    // Leaves out the terminating zero of the array, which is not written to the file.
    constexpr int MagicLength = 8;
    constexpr quint32 FormatVersion = 1;
    constexpr quint32 EndMark = 0x454E4421;

    // These numbers are stored in files. A new kind of item needs a number of its own, and
    // renumbering would make existing snapshots unreadable.
    enum TItemTag : quint8
    {
        itText = 1,
        itLine = 2,
        itRect = 3,
        itEllipse = 4,
        itImage = 5,
        itShade = 6,
    };

    // Each flag is one bit, so they combine in a single byte: bold and underlined is 1 + 4 = 5.
    enum TFontFlag : quint8
    {
        ffBold = 1,
        ffItalic = 2,
        ffUnderline = 4,
        ffStrikeOut = 8,
    };

    class TSnapshotWriter
    {
    public:
        explicit TSnapshotWriter(QDataStream& stream)
            : Out(stream)
        {}

        // Writes without looking at errors, since the stream keeps its first failure status;
        // SaveToDevice tests it once at the end.
        void Document(const TReportDocument& document)
        {
            Out.writeRawData(Magic, MagicLength);
            Out << FormatVersion << document.Title << quint32(document.Pages.size());
            for (const TReportPage& page : document.Pages) {
                Page(page);
            }
            Out << EndMark;
        }

    private:
        void Page(const TReportPage& page)
        {
            Out << page.Paper.width() << page.Paper.height() << quint8(page.Orientation) << quint32(page.Items.size());
            for (const TReportItem& item : page.Items) {
                // The overload of Item is chosen by the type the variant holds. A new item type
                // needs an overload here, a tag, and a case in the reader's Item.
                std::visit([this](const auto& value) { Item(value); }, item);
            }
        }

        void Item(const TReportText& text)
        {
            Out << quint8(itText) << text.Origin.x() << text.Origin.y() << text.Text;
            Font(text.Font);
            Out << text.Angle;
        }

        void Item(const TReportLine& line)
        {
            Out << quint8(itLine) << line.From.x() << line.From.y() << line.To.x() << line.To.y();
            Pen(line.Pen);
        }

        void Item(const TReportRect& rect)
        {
            Out << quint8(itRect);
            Rect(rect.Rect);
            Pen(rect.Pen);
            Brush(rect.Brush);
        }

        void Item(const TReportEllipse& ellipse)
        {
            Out << quint8(itEllipse);
            Rect(ellipse.Rect);
            Pen(ellipse.Pen);
            Brush(ellipse.Brush);
        }

        void Item(const TReportShade& shade)
        {
            Out << quint8(itShade);
            Rect(shade.Rect);
            Out << quint32(shade.Color);
        }

        void Item(const TReportImage& image)
        {
            Out << quint8(itImage);
            Rect(image.Rect);
            Out << image.Png;
        }

        void Rect(const QRectF& rect)
        {
            Out << rect.x() << rect.y() << rect.width() << rect.height();
        }

        void Font(const TCanvasFont& font)
        {
            // The casts to quint8 and quint32 throughout the writer fix the stored size of each
            // value, which the reader has to match exactly.
            quint8 flags = 0;
            flags |= font.Bold ? ffBold : 0;
            flags |= font.Italic ? ffItalic : 0;
            flags |= font.Underline ? ffUnderline : 0;
            flags |= font.StrikeOut ? ffStrikeOut : 0;
            Out << font.Name << font.Size << flags << quint32(font.Color);
        }

        void Pen(const TCanvasPen& pen)
        {
            Out << quint32(pen.Color) << quint8(pen.Style) << pen.Width;
        }

        void Brush(const TCanvasBrush& brush)
        {
            Out << quint32(brush.Color) << quint8(brush.Style);
        }

        QDataStream& Out;
    };

    class TSnapshotReader
    {
    public:
        explicit TSnapshotReader(QDataStream& stream)
            : In(stream)
        {}

        TReportDocument Document()
        {
            char magic[MagicLength] = {};
            // A file shorter than the mark returns fewer bytes and is refused with the same
            // message as a foreign file.
            if (In.readRawData(magic, MagicLength) != MagicLength || QByteArray(magic, MagicLength) != Magic) {
                throw EReportCanvasError(QStringLiteral("The file is not a report snapshot."));
            }
            quint32 version = 0;
            In >> version;
            // Comes before the version test, so that a file ending here is reported as damaged and
            // not as having format 0.
            Check();
            if (version > FormatVersion || version == 0) {
                throw EReportCanvasError(
                    QStringLiteral("The report snapshot has format %1, which this program cannot read.").arg(version));
            }
            TReportDocument document;
            In >> document.Title;
            // The check inside Count also covers the title, because a failed read leaves its
            // status on the stream.
            const quint32 pages = Count();
            for (quint32 i = 0; i < pages; ++i) {
                document.Pages.append(Page());
            }
            quint32 end = 0;
            In >> end;
            Check();
            if (end != EndMark) {
                Damaged();
            }
            return document;
        }

    private:
        [[noreturn]] static void Damaged()
        {
            throw EReportCanvasError(QStringLiteral("The report snapshot is damaged."));
        }

        // One call covers all reads before it, as the stream status stays failed once set. Values
        // read since the last check must not be relied on until this has passed.
        void Check() const
        {
            if (In.status() != QDataStream::Ok) {
                Damaged();
            }
        }

        // With 40 bytes left, a count of 40 passes and 41 is refused before a loop or a reserve
        // uses it. Sequential devices have no known size, so there only the stream status is
        // tested.
        quint32 Count()
        {
            quint32 count = 0;
            In >> count;
            Check();
            // Every entry takes at least a byte, so a count past what is left is damage, not a huge report.
            if (In.device() && !In.device()->isSequential() && count > In.device()->size() - In.device()->pos()) {
                Damaged();
            }
            return count;
        }

        // Needs enumerators that run from 0 without gaps, with last as the highest. When an
        // enumeration grows, the last value passed by the caller has to follow, or the new value
        // is taken for damage.
        template <typename E> E Enum(quint8 value, E last)
        {
            if (value > quint8(last)) {
                Damaged();
            }
            return static_cast<E>(value);
        }

        TReportPage Page()
        {
            TReportPage page;
            double width = 0;
            double height = 0;
            quint8 orientation = 0;
            In >> width >> height >> orientation;
            page.Paper = QSizeF(width, height);
            page.Orientation = Enum(orientation, roLandscape);
            const quint32 items = Count();
            page.Items.reserve(items);
            for (quint32 i = 0; i < items; ++i) {
                page.Items.append(Item());
            }
            // Catches a failure in the final field of the last item, such as a text's angle or a
            // picture's bytes, which Item reads without a check of its own.
            Check();
            return page;
        }

        // Reads the tag and then exactly the fields the writer put behind it; one field too many
        // or too few would shift everything that follows.
        TReportItem Item()
        {
            quint8 tag = 0;
            In >> tag;
            Check();
            switch (tag) {
            case itText: {
                TReportText text;
                double x = 0;
                double y = 0;
                In >> x >> y >> text.Text;
                text.Origin = QPointF(x, y);
                text.Font = Font();
                In >> text.Angle;
                return text;
            }
            case itLine: {
                TReportLine line;
                double x1 = 0;
                double y1 = 0;
                double x2 = 0;
                double y2 = 0;
                In >> x1 >> y1 >> x2 >> y2;
                line.From = QPointF(x1, y1);
                line.To = QPointF(x2, y2);
                line.Pen = Pen();
                return line;
            }
            case itRect: {
                TReportRect rect;
                rect.Rect = Rect();
                rect.Pen = Pen();
                rect.Brush = Brush();
                return rect;
            }
            case itEllipse: {
                TReportEllipse ellipse;
                ellipse.Rect = Rect();
                ellipse.Pen = Pen();
                ellipse.Brush = Brush();
                return ellipse;
            }
            case itShade: {
                TReportShade shade;
                shade.Rect = Rect();
                quint32 color = 0;
                In >> color;
                shade.Color = color;
                return shade;
            }
            case itImage: {
                TReportImage image;
                image.Rect = Rect();
                // The bytes are taken over without decoding them, so a broken picture does not
                // show up here.
                In >> image.Png;
                return image;
            }
            // Items carry no length, so an unknown one cannot be skipped to reach the next.
            default:
                Damaged();
            }
        }

        QRectF Rect()
        {
            double x = 0;
            double y = 0;
            double w = 0;
            double h = 0;
            In >> x >> y >> w >> h;
            return QRectF(x, y, w, h);
        }

        TCanvasFont Font()
        {
            TCanvasFont font;
            quint8 flags = 0;
            quint32 color = 0;
            In >> font.Name >> font.Size >> flags >> color;
            // Flags of 5 give bold and underlined; bits above ffStrikeOut are ignored.
            font.Bold = flags & ffBold;
            font.Italic = flags & ffItalic;
            font.Underline = flags & ffUnderline;
            font.StrikeOut = flags & ffStrikeOut;
            font.Color = color;
            return font;
        }

        TCanvasPen Pen()
        {
            TCanvasPen pen;
            quint32 color = 0;
            quint8 style = 0;
            In >> color >> style >> pen.Width;
            // Makes sure the style was really read before it is converted, since a failed read
            // could otherwise pass as a valid value.
            Check();
            pen.Color = color;
            pen.Style = Enum(style, cpsClear);
            return pen;
        }

        TCanvasBrush Brush()
        {
            TCanvasBrush brush;
            quint32 color = 0;
            quint8 style = 0;
            In >> color >> style;
            Check();
            brush.Color = color;
            brush.Style = Enum(style, cbsDiagCross);
            return brush;
        }

        QDataStream& In;
    };

    // Saving and loading must use the same settings, or strings and numbers would be read
    // differently from how they were written. Fixing them here also keeps the format independent
    // of the Qt version and the machine's byte order.
    void Prepare(QDataStream& stream)
    {
        stream.setVersion(QDataStream::Qt_6_0);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
} // namespace

// The device has to be open for writing and stays open. When this throws, part of the snapshot may
// already be on it.
void TReportDocument::SaveToDevice(QIODevice& device) const
{
    QDataStream stream(&device);
    Prepare(stream);
    TSnapshotWriter(stream).Document(*this);
    if (stream.status() != QDataStream::Ok) {
        throw EReportCanvasError(QStringLiteral("The report snapshot could not be written."));
    }
}

// Reads from the device's current position up to the end mark; bytes after that are not examined.
TReportDocument TReportDocument::LoadFromDevice(QIODevice& device)
{
    QDataStream stream(&device);
    Prepare(stream);
    return TSnapshotReader(stream).Document();
}

void TReportDocument::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. If SaveToDevice
    // throws, the file is discarded on the way out and an existing snapshot keeps its content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EReportCanvasError(
            QStringLiteral("Cannot write the report snapshot %1: %2").arg(fileName, file.errorString()));
    }
    SaveToDevice(file);
    // Commit also fails when an earlier write to the file did, for example on a full disk.
    if (!file.commit()) {
        throw EReportCanvasError(
            QStringLiteral("Cannot write the report snapshot %1: %2").arg(fileName, file.errorString()));
    }
}

// Only a failure to open names the file; errors in the content come from LoadFromDevice, which
// knows no name.
TReportDocument TReportDocument::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EReportCanvasError(
            QStringLiteral("Cannot read the report snapshot %1: %2").arg(fileName, file.errorString()));
    }
    return LoadFromDevice(file);
}
