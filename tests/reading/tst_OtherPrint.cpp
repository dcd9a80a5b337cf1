/*
 * Prints the other-translation window to a PDF and reads it back with QPdfDocument. It checks that
 * every page carries the window title, "Page x of y", the reference and today's date. A second
 * test passes bytes that are not a PDF to PagePrinter::Print and expects a false result with an
 * error text.
 */
#include "common/HtmlView.h"
#include "reading/OtherTranslation.h"
#include "reading/PagePrinter.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QLocale>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

// The other-translation window prints its page with the header (title,
// "Page x of y") and the footer (the sutta's reference, the date).
class TestOtherPrint : public QObject
{
    Q_OBJECT
private slots:
    void printsHeaderAndFooter()
    {
        QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body { background-color: #FFFFF0; "
                          "font-family: \"Segoe UI\"; }</style></head><body><h1>Phẩm Song Yếu</h1>";
        // The 120 paragraphs make at least two printed pages, so the page numbering is checked
        // across pages.
        for (int i = 1; i <= 120; ++i)
            page += "<p>" + QByteArray::number(i) + ". Tâm dẫn đầu các pháp, tâm làm chủ, tâm tạo tác.</p>";
        page += "</body></html>";

        TfrmOtherTranslation window(nullptr);
        window.setWindowTitle(QString::fromUtf8("Phẩm Song Yếu - Bản dịch khác..."));
        window.vOtherContent = page;
        window.vReference = "KN 1 Yamakavagga";
        QSignalSpy loaded(window.ebOtherContent, &THtmlView::documentComplete);
        window.show();
        // The page must finish loading before PrintTo runs, so the test waits for
        // documentComplete.
        QVERIFY(loaded.wait(20000));

        QTemporaryDir dir;
        const QString file = dir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        bool finished = false, ok = false;
        // PrintTo reports through the callback, so the test waits on finished and then reads the
        // result.
        window.PrintTo(&printer, [&](bool result) { finished = true, ok = result; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        QVERIFY(ok);

        QPdfDocument printed;
        QCOMPARE(printed.load(file), QPdfDocument::Error::None);
        const int pages = printed.pageCount();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // The expected date uses the current locale's short format.
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        for (int p = 0; p < pages; ++p) {
            const QString text = printed.getAllText(p).text();
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)), qPrintable(text));
            QVERIFY2(text.contains(QString::fromUtf8("Phẩm Song Yếu - Bản dịch khác...")), qPrintable(text));
            QVERIFY2(text.contains("KN 1 Yamakavagga"), qPrintable(text));
            QVERIFY2(text.contains(date), qPrintable(text));
        }
    }

    void unreadablePdfIsAnError()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath("x.pdf"));
        QString error;
        QVERIFY(!PagePrinter::Print(&printer, "not a pdf", {"t", "r", QDate::currentDate()}, &error));
        QVERIFY(!error.isEmpty());
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestOtherPrint t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_OtherPrint.moc"
