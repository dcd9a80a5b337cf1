// The user guide: Markdown made into a PDF by tevaka-guide, and the command
// that opens the guide of the interface language.
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The tool is started from the build's binary directory by absolute path, so each run tests the
// freshly built executable.
static const QString kTool = QStringLiteral(TEVAKA_BIN_DIR "/tevaka-guide");

class TestUserGuide : public QObject
{
    Q_OBJECT

    static int runTool(const QStringList &args, QString *errors = nullptr)
    {
        // Returns the tool's exit code, or -1 when it does not finish within two minutes or does
        // not exit normally, so a caller checking for nonzero treats a hang or crash as a failure.
        // Standard error is read only when errors is given.
        QProcess p;
        p.start(kTool, args);
        if (!p.waitForFinished(120000))
            return -1;
        if (errors)
            *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void markdownBecomesAPdf()
    {
        QTemporaryDir dir;
        // Both paths lie in a temporary directory that is removed when dir goes out of scope.
        const QString md = dir.filePath("Guide.md"), pdf = dir.filePath("Guide.pdf");
        QFile f(md);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The input holds a heading, emphasis, a list item and an indented code block, with
        // Vietnamese and Pāli letters, so each kind of block can be looked for in the PDF text.
        f.write("# Hướng dẫn\n\nĐọc *bài kinh* Pāli.\n\n- Tìm kiếm: F2\n\nDựng lại:\n\n    tevaka-import --corpus DIR\n");
        f.close();
        QString errors;
        QCOMPARE(runTool({md, pdf}, &errors), 0);
        // Other output on standard error is tolerated; only lines naming the tool itself count as
        // a failure.
        QVERIFY2(errors.isEmpty() || !errors.contains("tevaka-guide:"), qPrintable(errors));
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.read(5) == "%PDF-");
        // A .part file left beside the finished PDF fails the test.
        QVERIFY(!QFile::exists(pdf + ".part"));
        // The text is in the PDF as text (a vector export), Vietnamese and Pāli letters intact.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // Without pdftotext only the text check is skipped; the PDF header has already been
        // checked.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess text;
        text.start(pdftotext, {pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // The expected lines lack the emphasis asterisks, so a match shows the Markdown was
        // rendered rather than copied.
        for (const char *expected : {"Hướng dẫn", "Đọc bài kinh Pāli.", "Tìm kiếm: F2", "tevaka-import --corpus DIR"})
            QVERIFY2(content.contains(QString::fromUtf8(expected)), expected);
    }

    void failureLeavesTheOldGuide()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("Guide.pdf");
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old guide");
        old.close();
        // The Markdown file does not exist, so the tool must fail, and the PDF already at the
        // output path must keep its bytes.
        QVERIFY(runTool({dir.filePath("missing.md"), pdf}) != 0);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old guide"));
        // The tool must also exit nonzero when it is given no arguments.
        QVERIFY(runTool({}) != 0);
    }

    void guideOfTheInterfaceLanguage()
    {
        TestHome home;
        InitAppPath();
        // Language 0 maps to UserGuide.pdf. Language 1 maps to UserGuide.en.pdf only while that
        // file exists in the application path.
        QCOMPARE(TfrmMain::UserGuideFile(0), QStringLiteral("UserGuide.pdf"));
        // No English guide: the Vietnamese one rather than nothing.
        QCOMPARE(TfrmMain::UserGuideFile(1), QStringLiteral("UserGuide.pdf"));
        // Once the English guide is written into the test home, language 1 finds it, and language
        // 0 is unaffected.
        home.writeFile("UserGuide.en.pdf", "%PDF-");
        QCOMPARE(TfrmMain::UserGuideFile(1), QStringLiteral("UserGuide.en.pdf"));
        QCOMPARE(TfrmMain::UserGuideFile(0), QStringLiteral("UserGuide.pdf"));
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestUserGuide t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_UserGuide.moc"
