#include "RtfSignature.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace
{
    QString CharSignature(const QTextCharFormat& f)
    {
        QString s = QStringLiteral("[%1 %2pt w%3 i%4 u%5 s%6 v%7")
                        .arg(f.fontFamilies().toStringList().join(QLatin1Char('/')))
                        .arg(f.fontPointSize())
                        .arg(f.fontWeight())
                        .arg(f.fontItalic())
                        .arg(f.fontUnderline())
                        .arg(f.fontStrikeOut())
                        .arg(int(f.verticalAlignment()));
        if (f.hasProperty(QTextFormat::ForegroundBrush)) {
            s += QStringLiteral(" fg") + f.foreground().color().name();
        }
        if (f.hasProperty(QTextFormat::BackgroundBrush)) {
            s += QStringLiteral(" bg") + f.background().color().name();
        }
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            s += QStringLiteral(" image %1x%2").arg(image.width()).arg(image.height());
        }
        return s + QLatin1Char(']');
    }

    void BlockSignature(const QTextBlock& block, QStringList& out)
    {
        const QTextBlockFormat f = block.blockFormat();
        QString line = QStringLiteral("P a%1 l%2 r%3 f%4 t%5 b%6 lh%7/%8 pb%9")
                           .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(f.leftMargin())
                           .arg(f.rightMargin())
                           .arg(f.textIndent())
                           .arg(f.topMargin())
                           .arg(f.bottomMargin())
                           .arg(f.lineHeight())
                           .arg(f.lineHeightType())
                           .arg(int(f.pageBreakPolicy()));
        for (const QTextOption::Tab& tab : f.tabPositions()) {
            line += QStringLiteral(" tab%1/%2").arg(tab.position).arg(int(tab.type));
        }
        if (const QTextList* list = block.textList()) {
            line += QStringLiteral(" list%1/%2").arg(int(list->format().style())).arg(list->format().indent());
        }
        out.append(line);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            out.append(QStringLiteral("  ") + CharSignature(fragment.charFormat()) + QLatin1Char(' ')
                       + fragment.text());
        }
    }

    void FrameSignature(const QTextFrame* frame, QStringList& out)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
                out.append(QStringLiteral("TABLE %1x%2 border%3")
                               .arg(table->rows())
                               .arg(table->columns())
                               .arg(table->format().border()));
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        out.append(QStringLiteral("CELL %1,%2").arg(r).arg(c));
                        const QTextTableCell cell = table->cellAt(r, c);
                        for (auto b = cell.begin(); !b.atEnd(); ++b) {
                            BlockSignature(b.currentBlock(), out);
                        }
                    }
                }
            } else if (it.currentBlock().isValid()) {
                BlockSignature(it.currentBlock(), out);
            }
        }
    }
} // namespace

QByteArray RtfTest::Fixture(const QString& name)
{
    QFile file(QStringLiteral(VT_RTF_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QString RtfTest::Signature(const QTextDocument& document)
{
    QStringList out;
    FrameSignature(document.rootFrame(), out);
    return out.join(QLatin1Char('\n'));
}
