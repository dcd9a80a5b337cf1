#pragma once
#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>

class QPrinter;

// Printing a page with a header and a footer, which the web engine cannot
// add itself: the engine exports the page to PDF in memory, with room above
// and below; each PDF page is then painted into the printer with the header
// (the window title at the left, "Page x of y" at the right) and the footer
// (the reference at the left, the date at the right).
namespace PagePrinter {

struct Margins
{
    QString title;     // header, left
    QString reference; // footer, left (the sutta's reference)
    QDate date;        // footer, right
};

// The layout of the engine's export for this printer: its paper and
// orientation, 15 mm at the sides and 20 mm above and below.
QPageLayout ExportLayout(const QPrinter &printer);

// Paints the pages of pdf into printer (already set up, e.g. by the print
// dialog; its page range is honoured). False with *error when the PDF cannot
// be read or the printer cannot be started.
bool Print(QPrinter *printer, const QByteArray &pdf, const Margins &margins, QString *error = nullptr);

} // namespace PagePrinter
