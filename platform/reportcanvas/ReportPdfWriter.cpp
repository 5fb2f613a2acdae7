#include "platform/reportcanvas/ReportPdfWriter.h"

#include <algorithm>

#include <QPdfWriter>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportRenderer.h"

namespace
{
    // The resolution of the document's drawing space; fine enough that text and hair lines keep their places.
    constexpr int PdfResolution = 1200;

    QString XmlEscaped(const QString& text)
    {
        return text.toHtmlEscaped();
    }

    // The writer fixes the information dictionary's producer, so the maker goes into the metadata stream.
    QByteArray Metadata(const QString& title, const QString& creator, const QString& producer)
    {
        const QString xmp =
            QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                           " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>"
                           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
                           "<xmp:CreatorTool>%2</xmp:CreatorTool><pdf:Producer>%3</pdf:Producer>"
                           "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
                .arg(XmlEscaped(title), XmlEscaped(creator), XmlEscaped(producer));
        return xmp.toUtf8();
    }
} // namespace

void WriteReportPdf(const TReportDocument& document,
                    QIODevice& device,
                    const QString& creator,
                    const QString& producer,
                    int firstPage,
                    int lastPage,
                    const TReportPageEvent& onPage)
{
    if (!device.isWritable()) {
        throw EReportCanvasError(QStringLiteral("The PDF document cannot be written."));
    }
    QPdfWriter writer(&device);
    writer.setResolution(PdfResolution);
    writer.setTitle(document.Title);
    writer.setCreator(creator);
    writer.setDocumentXmpMetadata(Metadata(document.Title, creator, producer));
    if (std::max(1, firstPage) > std::min<qsizetype>(lastPage, document.Pages.size())) {
        // No page in the range still gives a readable document: one empty page of the default paper.
        TReportDocument blank;
        blank.Pages.append(TReportPage {QSizeF(8.27, 11.69), roPortrait, {}});
        RenderReport(blank, writer);
        return;
    }
    RenderReport(document, writer, firstPage, lastPage, onPage);
}
