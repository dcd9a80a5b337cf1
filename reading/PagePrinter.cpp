/*
 * Prints a PDF export onto a printer page by page as images, with a header of title and page count
 * and a footer of reference and date. ExportLayout gives the layout the export should use: the
 * printer's paper size and orientation, with fixed margins that leave room for those bands. Print
 * loads the bytes, clamps the requested page range and draws each page over the whole paper.
 */
#include "reading/PagePrinter.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace PagePrinter {

QPageLayout ExportLayout(const QPrinter &printer)
{
    const QPageLayout given = printer.pageLayout();
    // The margins are 15 mm left and right and 20 mm top and bottom. The header band lies 8–16 mm
    // from the top edge and the footer 8–16 mm from the bottom, both inside these margins.
    return QPageLayout(given.pageSize(), given.orientation(), QMarginsF(15, 20, 15, 20), QPageLayout::Millimeter);
}

bool Print(QPrinter *printer, const QByteArray &pdf, const Margins &margins, QString *error)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const int pages = document.pageCount();
    // A PDF that fails to load or has no pages stops here, before the printer is started.
    if (document.status() != QPdfDocument::Status::Ready || pages == 0) {
        if (error)
            *error = QStringLiteral("the page could not be laid out for printing");
        return false;
    }
    int first = 1, last = pages;
    // A page range applies only when a positive start is given. Both ends are clamped to the
    // document, so 3..9 on a 5-page PDF prints 3..5, and an end of zero means through the last
    // page.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = qBound(1, printer->fromPage(), pages);
        last = qBound(first, printer->toPage() > 0 ? printer->toPage() : pages, pages);
    }
    // Full-page mode puts the origin at the paper's corner, so the page image, which already
    // carries its margins from the export, covers the whole paper.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer)) {
        if (error)
            *error = QStringLiteral("the printer could not be started");
        return false;
    }
    const QRectF paper = printer->pageLayout().fullRectPixels(printer->resolution());
    const double mm = printer->resolution() / 25.4;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(8.5);
    painter.setFont(font);
    const QString date = QLocale().toString(margins.date, QLocale::ShortFormat);
    // Pages are drawn at up to 300 dots per inch, enough for print, small enough for a PDF file.
    const double dpi = qMin(300, printer->resolution());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer->newPage();
        const QSizeF points = document.pagePointSize(page - 1);
        const QSize pixels = (points * dpi / 72.0).toSize();
        const QImage image = document.render(page - 1, pixels);
        painter.drawImage(paper, image);
        const QRectF header(paper.left() + 15 * mm, paper.top() + 8 * mm, paper.width() - 30 * mm, 8 * mm);
        const QRectF footer(paper.left() + 15 * mm, paper.bottom() - 16 * mm, paper.width() - 30 * mm, 8 * mm);
        painter.setPen(Qt::black);
        // The total counts every PDF page, not just the printed range, so printing 3..5 of 5 still
        // shows "Page 3 of 5".
        const QString pageText = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
        const QRectF pageRect = painter.boundingRect(header, Qt::AlignRight | Qt::AlignVCenter, pageText);
        // The title gets the header's width minus the page text and a 6 mm gap, and is elided at
        // the right when too long; the footer splits the same way around the date.
        const QRectF titleRect = header.adjusted(0, 0, -pageRect.width() - 6 * mm, 0);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(margins.title, Qt::ElideRight, int(titleRect.width())));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, pageText);
        const QRectF dateRect = painter.boundingRect(footer, Qt::AlignRight | Qt::AlignVCenter, date);
        const QRectF refRect = footer.adjusted(0, 0, -dateRect.width() - 6 * mm, 0);
        painter.drawText(refRect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(margins.reference, Qt::ElideRight, int(refRect.width())));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, date);
    }
    painter.end();
    return true;
}

} // namespace PagePrinter
