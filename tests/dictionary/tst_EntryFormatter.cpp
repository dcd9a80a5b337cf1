/*
 * Checks how EntryFormatter turns entry text into an HTML page and how it builds the host style
 * sheet. Page tests split the result at CR LF with pageLines and compare it with kHead, the
 * expected body lines and kTail. Style sheet tests read the colour overrides out of the CSS and
 * measure their contrast against the page colour.
 */
#include "dictionary/EntryFormatter.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QtTest>

namespace {

// The six lines every formatted page opens with when the font is "Segoe UI". The last line carries
// the font name passed in.
const QStringList kHead{"<HTML>", "<BODY>", "<head>", "<title></title>",
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
                        "<font face=\"Segoe UI\">"};
const QStringList kTail{"</ul>", "</FONT>", "</BODY>", "</HTML>"};

// The emitted lines of a page; fails the test when a line is not ended by CR LF.
QStringList pageLines(const QString &page)
{
    // A page not ended by CR LF turns into one marker line, so the comparison fails and shows why.
    if (!page.endsWith("\r\n"))
        return {"<page not ended by CR LF>"};
    // Removing the final CR LF before splitting keeps an empty last element out of the list.
    QStringList lines = page.chopped(2).split("\r\n");
    return lines;
}

} // namespace

class TestEntryFormatter : public QObject
{
    Q_OBJECT
private slots:
    void workedExample()
    {
        const QString entry = "@noun\r\n*first sense\r\n-to go+to walk\r\n=gacchati\r\n!idiom\r\n-one\r\n-two\r\n"
                              "*second sense\r\n#note\r\nplain text";
        // Traces each line marker. "@" gives emphasis, "*" gives a sense paragraph, and "-" gives
        // red bold with "+" shown as ": ". "=" gives bold, "!" opens a red italic group whose "-"
        // lines are plain bold items, and "#" gives a blue underlined note. Unmarked text passes
        // unchanged.
        const QStringList expected = kHead + QStringList{
            "<em>noun<br /></em>", "<ul>",
            "<li><P STYLE=\"margin-top: 0.2in\">", "<b><i>first sense<br /></b></i></P>", "<ul>",
            "<li><font color=\"#cc0000\">", "<b>to go: to walk<br /></b></font>", "<ul>",
            "<li>", "<b>gacchati</b><br />", "</ul>",
            "<li><font color=\"#cc0000\">", "<b><i>idiom<br /></i></b></font>", "<ul>",
            "<li><b>one<br /></b>", "<li><b>two<br /></b>", "</ul>", "</ul>",
            "<li><P STYLE=\"margin-top: 0.2in\">", "<b><i>second sense<br /></b></i></P>", "<ul>",
            "<font color=\"#004586\">", "<br><b><i><u>note: </u><br/></i></b></font>",
            "plain text"} + kTail;
        const QStringList got = pageLines(EntryFormatter::FormatEntry(entry, "Segoe UI"));
        // 34 lines are 6 head lines, 24 body lines and 4 closing lines. The size is checked first
        // because the loop walks only the expected lines.
        QCOMPARE(got.size(), 34);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(got.at(i), expected.at(i));
    }

    void edgeCases_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("body"); // lines between the head and the closing lines
        const QString red = "<li><font color=\"#cc0000\">";
        QTest::newRow("empty entry") << QString() << QStringList{};
        QTest::newRow("break at the end adds no line") << "plain\r\n" << QStringList{"plain"};
        QTest::newRow("LF and CR breaks") << "a\nb\rc" << QStringList{"a", "b", "c"};
        // "+" splits only when at least two characters follow it. "ab+c" stays whole, while
        // "ab+cd" becomes "ab: cd".
        QTest::newRow("+ second-last: no split") << "-ab+c" << QStringList{red, "<b>ab+c<br /></b></font>"};
        QTest::newRow("+ last: no split") << "-abc+" << QStringList{red, "<b>abc+<br /></b></font>"};
        QTest::newRow("+ third-last: split") << "-ab+cd" << QStringList{red, "<b>ab: cd<br /></b></font>"};
        QTest::newRow("+ first: empty term") << "-+xyz" << QStringList{red, "<b>: xyz<br /></b></font>"};
        QTest::newRow("two +: empty explanation") << "-a+b+cd" << QStringList{red, "<b>a<br /></b></font>"};
        QTest::newRow("= outside a group, no explanation") << "=gacchati" << QStringList{"<li>", "<b>gacchati</b><br />"};
        QTest::newRow("= with explanation") << "=go on+đi tiếp"
                                            << QStringList{"<li>", QString::fromUtf8("<b>go on: </b>đi tiếp<br />")};
        QTest::newRow("= inside a red group") << "!idiom\r\n=phrase\r\n=more+nữa"
                                              << QStringList{red, "<b><i>idiom<br /></i></b></font>", "<ul>",
                                                             "<li>", "<b>phrase: </b><br />",
                                                             "<li>", QString::fromUtf8("<b>more: </b>nữa<br />")};
        QTest::newRow("- right after !") << "!x\r\n-y+z"
                                         << QStringList{red, "<b><i>x<br /></i></b></font>", "<ul>",
                                                        "<li><b>y+z<br /></b>", "</ul>", "</ul>"};
        // An empty line ends the "!" group, so the following "-" line is red and split again, and
        // the empty line is kept as "".
        QTest::newRow("- after ! and an empty line") << "!x\r\n\r\n-y+zz"
                                                     << QStringList{red, "<b><i>x<br /></i></b></font>", "",
                                                                    red, "<b>y: zz<br /></b></font>"};
        QTest::newRow("* before *: no list opened") << "*a\r\n*b"
                                                    << QStringList{"<li><P STYLE=\"margin-top: 0.2in\">",
                                                                   "<b><i>a<br /></b></i></P>",
                                                                   "<li><P STYLE=\"margin-top: 0.2in\">",
                                                                   "<b><i>b<br /></b></i></P>", "<ul>"};
        // The line is trimmed, but the text after the marker keeps its leading blank, so "  @ noun
        // \t" shows " noun".
        QTest::newRow("rest keeps its blank, line trimmed") << "  @ noun \t"
                                                            << QStringList{"<em> noun<br /></em>", "<ul>"};
        QTest::newRow("markup passes unchanged") << "a < b & <i>c</i>" << QStringList{"a < b & <i>c</i>"};
        // A 5000-character line is cut to its first 4096 characters.
        QTest::newRow("5,000-character line cut") << QString(5000, u'x') << QStringList{QString(4096, u'x')};
    }

    void edgeCases()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, body);
        QCOMPARE(pageLines(EntryFormatter::FormatEntry(entry, "Segoe UI")), kHead + body + kTail);
    }

    void fontNamed()
    {
        const QStringList lines = pageLines(EntryFormatter::FormatEntry("x", "Noto Serif"));
        QCOMPARE(lines.at(5), QString("<font face=\"Noto Serif\">"));
    }

    void hostStyleSheet_data()
    {
        QTest::addColumn<quint32>("bgColor");
        QTest::addColumn<QString>("text");
        // The colour's low byte is red and the third byte is blue. For example, 0x00400000 is
        // "#000040" and takes white text, while 0x00F0FFFF is "#fffff0" and takes black.
        QTest::addRow("white page") << quint32(0x00FFFFFF) << "#000000";
        QTest::addRow("ivory page") << quint32(0x00F0FFFF) << "#000000";
        QTest::addRow("black page") << quint32(0x00000000) << "#ffffff";
        QTest::addRow("dark grey page") << quint32(0x00303030) << "#ffffff";
        QTest::addRow("navy page") << quint32(0x00400000) << "#ffffff";
        QTest::addRow("mid grey page") << quint32(0x00808080) << "#000000";
    }

    void hostStyleSheet()
    {
        QFETCH(quint32, bgColor);
        QFETCH(QString, text);
        const QString css = EntryFormatter::HostStyleSheet(bgColor, "Noto Sans", 12);
        // Builds "#rrggbb" from the low byte upward, matching how the sheet writes the page
        // colour.
        const QString page = QStringLiteral("#%1%2%3")
                                 .arg(bgColor & 0xFF, 2, 16, QChar('0'))
                                 .arg((bgColor >> 8) & 0xFF, 2, 16, QChar('0'))
                                 .arg((bgColor >> 16) & 0xFF, 2, 16, QChar('0'));
        QVERIFY2(css.contains("background-color: " + page + "; color: " + text + ";"), qPrintable(css));
        QVERIFY(css.contains("font-family: \"Noto Sans\"; font-size: 12pt"));
        QVERIFY(css.contains("margin: 14px"));
        // Every colour of an entry reads at 4.5:1 or better on the page.
        for (const QString original : {"#cc0000", "#004586"}) {
            static const QRegularExpression rule("font\\[color=\"(#[0-9a-f]{6})\"\\] \\{color: (#[0-9a-f]{6})\\}");
            QString shown = original;
            for (auto m = rule.globalMatch(css); m.hasNext();) {
                const auto hit = m.next();
                if (hit.captured(1) == original)
                    shown = hit.captured(2);
            }
            QVERIFY2(EntryFormatter::ContrastRatio(shown, page) >= 4.5,
                     qPrintable(original + " shown as " + shown + " on " + page));
        }
    }

    void systemPageTakesSkinText()
    {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Base, QColor("#202020"));
        p.setColor(QPalette::Window, QColor("#202020"));
        p.setColor(QPalette::Text, QColor("#e0e0e0"));
        p.setColor(QPalette::WindowText, QColor("#e0e0e0"));
        QApplication::setPalette(p);
        // With this colour value, the sheet takes its text colour from the dark palette set above
        // and adds an override for the entry red.
        const QString css = EntryFormatter::HostStyleSheet(0xFF000005, "Noto Sans", 12);
        QVERIFY2(css.contains("color: #e0e0e0;"), qPrintable(css));
        QVERIFY2(css.contains("font[color=\"#cc0000\"]"), qPrintable(css)); // dark: red replaced
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // The QApplication is created only after prepareTestEnvironment has run.
    QApplication app(argc, argv);
    TestEntryFormatter t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_EntryFormatter.moc"
