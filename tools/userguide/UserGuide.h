#pragma once

#include <QString>
#include <QStringList>

// The user guide's pages read as the build reads them: the pages in the order of the contents, their titles and
// links, and the PDF made from them with Qt's own HTML layout.
namespace UserGuide
{
    // The contents page and then every page it links to, once each, in the order of their first link.
    QStringList Pages(const QString& folder);
    // The page's title: the text of its first <h1>.
    QString Title(const QString& pageFile);
    // The targets of the page's links and pictures (href and src), as written.
    QStringList Links(const QString& html);
    // The anchors a page defines (its id and name attributes).
    QStringList Anchors(const QString& html);
    // The page's text as read from its file (UTF-8).
    QString ReadPage(const QString& pageFile);
    // Writes the pages, in the order of the contents, into one PDF on numbered A4 sheets: each page starts a new
    // sheet unless that would leave the sheet before nearly empty, the contents give each page's sheet number, and
    // a table continued on the next sheet repeats its header row there, and a table row goes whole to the next sheet
    // unless it is taller than a sheet. Throws ETwError when a page cannot be read or the PDF cannot be written.
    void WritePdf(const QString& folder, const QString& pdfFile, const QString& title);
    // The table rows that the PDF's sheets would cut through although each fits on a sheet, by the text their first
    // cell begins with, as WritePdf lays the pages out.
    QStringList CutTableRows(const QString& folder);
} // namespace UserGuide
