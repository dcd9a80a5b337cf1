/*
 * Checks the renderer from parsed segments to a finished page. A segment file is parsed in file
 * order, and keys are grouped into sections that become paragraphs labelled by data-n. Segment
 * text is escaped with a few tags let through, headings and closing markers are placed, and a
 * Bilara or Markdown body is wrapped into a styled document. Each test builds its input in memory,
 * so the corpus is not needed.
 */
#include "BilaraJson.h"
#include "PageRenderer.h"
#include "common/ViewHelpers.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace PageRenderer;

class TestPageRenderer : public QObject
{
    Q_OBJECT
private slots:
    void parseKeepsFileOrder()
    {
        Segments s;
        QString error;
        int line = 0;
        const QByteArray json = "{\"mn1:2.1\": \"b\", \"mn1:10.1\": \"c\\u0101 \\\"q\\\"\", \"mn1:1.1\": \"a\"}";
        QVERIFY(ParseBilara(json, s, &error, &line));
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].first, QString("mn1:2.1"));
        QCOMPARE(s[1].first, QString("mn1:10.1"));
        QCOMPARE(s[1].second, QString::fromUtf8("cā \"q\""));
        QCOMPARE(s[2].first, QString("mn1:1.1"));
    }

    void parseErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("line");
        QTest::newRow("unterminated") << QByteArray("{\n\"a:1\": \"x\n") << 2;
        QTest::newRow("number value") << QByteArray("{\"a:1\": \"x\",\n\"a:2\": 5}") << 2;
        QTest::newRow("missing comma") << QByteArray("{\"a:1\": \"x\"\n\n\"a:2\": \"y\"}") << 3;
        QTest::newRow("array") << QByteArray("[\"x\"]") << 1;
        QTest::newRow("trailing text") << QByteArray("{}\n{}") << 2;
    }

    void parseErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, line);
        Segments s;
        QString error;
        int at = 0;
        QVERIFY(!ParseBilara(json, s, &error, &at));
        QVERIFY(!error.isEmpty());
        QCOMPARE(at, line);
    }

    // Only a set of listed tags passes through, and <j> becomes <br>. Any other tag is escaped
    // whole, and an existing entity is escaped again (&amp; becomes &amp;amp;), so segment text is
    // never read as markup.
    void inlineHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("ampersand") << "Rājagaha & Nāḷandā" << QString::fromUtf8("Rājagaha &amp; Nāḷandā");
        QTest::newRow("less than") << "1 < 2 > 0" << "1 &lt; 2 &gt; 0";
        QTest::newRow("allowed tags") << "<b>x</b> <em>y</em>" << "<b>x</b> <em>y</em>";
        QTest::newRow("pali tag") << "<i lang='pi' translate='no'>bhikkhave</i>" << "<i lang='pi' translate='no'>bhikkhave</i>";
        QTest::newRow("link") << "<a href='#x'>x</a>" << "<a href='#x'>x</a>";
        QTest::newRow("j") << "mind<j>is chief" << "mind<br>is chief";
        QTest::newRow("other tag escaped") << "<script>x</script>" << "&lt;script&gt;x&lt;/script&gt;";
        QTest::newRow("entity-like text") << "&amp;" << "&amp;amp;";
    }

    void inlineHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(InlineHtml(text), html);
    }

    // The section is the key without its last number: mn1:3.2 gives mn1:3 and dn1:1.1.3 gives
    // dn1:1.1. With one number after the colon it is the uid alone, so dhp90:1 gives dhp90,
    // labelled 90. In dn10:1.12.1-1.27 the dropped number is the one in the range's start. Labels
    // print ranges with an en dash, and dots in the uid do not count.
    void sections_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("label");
        QTest::newRow("N.N") << "mn1:3.2" << "mn1:3" << "3";
        QTest::newRow("N.N.N") << "dn1:1.1.3" << "dn1:1.1" << "1.1";
        QTest::newRow("N") << "dhp90:1" << "dhp90" << "90";
        QTest::newRow("N.N.N.N") << "dn10:1.6.5.0" << "dn10:1.6.5" << "1.6.5";
        QTest::newRow("range N-N.N") << "dn11:9-66.1" << "dn11:9-66" << QString::fromUtf8("9–66");
        QTest::newRow("range over sections") << "dn10:1.12.1-1.27" << "dn10:1.12-1.27" << QString::fromUtf8("1.12–1.27");
        QTest::newRow("verse of a verse book") << "thag1.1:4.2" << "thag1.1:4" << "4";
        QTest::newRow("dotted uid") << "sn12.72-81:3.1" << "sn12.72-81:3" << "3";
    }

    void sections()
    {
        QFETCH(QString, key);
        QFETCH(QString, section);
        QFETCH(QString, label);
        QCOMPARE(SectionOf(key), section);
        QCOMPARE(SectionLabel(SectionOf(key)), label);
    }

    // Paragraphs follow the sections of the keys, for every key shape.
    void paragraphsFollowSections_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels"); // data-n of each paragraph in order
        QTest::newRow("three levels") << QStringList{"dn1:1.1.1", "dn1:1.1.2", "dn1:1.2.1", "dn1:2.1", "dn1:2.2", "dn1:10.1.1"}
                                      << QStringList{"1.1", "1.2", "2", "10.1"};
        QTest::newRow("two levels") << QStringList{"mn1:1.1", "mn1:1.2", "mn1:2.1", "mn1:10.1"} << QStringList{"1", "2", "10"};
        QTest::newRow("ranges") << QStringList{"dn11:8.1", "dn11:9-66.1", "dn11:9-66.2", "dn11:67.1"}
                                << QStringList{"8", QString::fromUtf8("9–66"), "67"};
        QTest::newRow("range over sections") << QStringList{"dn10:1.11.1", "dn10:1.11.2", "dn10:1.12.1-1.27", "dn10:1.28.1"}
                                             << QStringList{"1.11", QString::fromUtf8("1.12–1.27"), "1.28"};
        QTest::newRow("four levels") << QStringList{"dn10:1.6.4", "dn10:1.6.5.0", "dn10:1.6.6", "dn10:1.6.7"}
                                     << QStringList{"1.6", "1.6"};
        QTest::newRow("Dhammapada verses") << QStringList{"dhp1:1", "dhp1:2", "dhp2:1", "dhp2:2"} << QStringList{"1", "2"};
    }

    void paragraphsFollowSections()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, labels);
        // The uid is the part of the first key before the colon, and each segment text ends in a
        // blank, like the other tests' segments.
        BilaraText t{keys.first().section(':', 0, 0), {}};
        for (const QString &k : keys)
            t.segments.append({k, "words of " + k + " "});
        const QString body = BilaraBody({t}, "Title", false);
        // Captures data-n only from <p> tags that carry it; the count of '<p' then checks that no
        // other paragraph exists.
        static const QRegularExpression para("<p[^>]* data-n=\"([^\"]*)\">");
        QStringList got;
        for (auto it = para.globalMatch(body); it.hasNext();)
            got << it.next().captured(1);
        QCOMPARE(got, labels);
        QCOMPARE(body.count("<p"), labels.size());
        // Every segment carries an anchor named by its key.
        for (const QString &k : keys)
            QVERIFY2(body.contains("id=\"" + k + "\">"), qPrintable(k));
    }

    // The page title is the leaf's own title; the other headings of a text
    // are divisions before it and sub-headings after it; none is ever empty.
    void headings_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("segments"); // key=value
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected"); // in this order
        // The expected strings must appear in this order. In 'sutta', dn1:0.1 before the title
        // becomes a division h4, dn1:0.2, which matches the title, becomes the h2, and dn1:1.0
        // after it becomes an h3.
        QTest::newRow("sutta") << "dn1"
                               << QStringList{"dn1:0.1=Dīgha Nikāya 1", "dn1:0.2=Brahmajālasutta",
                                              "dn1:1.0=1. Paribbājakakathā", "dn1:1.1.1=Evaṁ me sutaṁ—"}
                               << "Brahmajālasutta"
                               << QStringList{"<h4 class=\"division\" id=\"dn1:0.1\">Dīgha Nikāya 1</h4>",
                                              "<h2 id=\"dn1:0.2\">Brahmajālasutta</h2>",
                                              "<h3 id=\"dn1:1.0\">1. Paribbājakakathā</h3>", "Evaṁ me sutaṁ—"};
        QTest::newRow("chapter with stories") << "dhp1-20"
                                              << QStringList{"dhp1:0.1=Khuddakanikāya", "dhp1:0.2=Dhammapada",
                                                             "dhp1:0.3=Yamakavagga", "dhp1:0.4=Cakkhupālattheravatthu",
                                                             "dhp1:1=Manopubbaṅgamā dhammā,", "dhp2:0=Maṭṭhakuṇḍalīvatthu",
                                                             "dhp2:1=Manopubbaṅgamā dhammā,"}
                                              << "Yamakavagga"
                                              << QStringList{"<h4 class=\"division\" id=\"dhp1:0.2\">Dhammapada</h4>",
                                                             "<h2 id=\"dhp1:0.3\">Yamakavagga</h2>",
                                                             "<h3 id=\"dhp1:0.4\">Cakkhupālattheravatthu</h3>",
                                                             "data-n=\"1\"", "<h3 id=\"dhp2:0\">Maṭṭhakuṇḍalīvatthu</h3>",
                                                             "data-n=\"2\""};
        // The empty segments dhp100:0.4 and dhp101:0 leave only an empty span anchor instead of an
        // empty heading. The title 'The Thousands' still matches the segment '8. The Thousands'
        // despite its number.
        QTest::newRow("numbered chapter title, empty heading") << "dhp100-115"
                                             << QStringList{"dhp100:0.1=Minor Collection", "dhp100:0.2=Sayings of the Dhamma 100–115",
                                                            "dhp100:0.3=8. The Thousands", "dhp100:0.4=", "dhp100:1=Better than",
                                                            "dhp101:0=", "dhp101:1=Better than a thousand"}
                                             << "The Thousands"
                                             << QStringList{"Sayings of the Dhamma 100–115</h4>",
                                                            "<h2 id=\"dhp100:0.3\">The Thousands</h2>",
                                                            "<span id=\"dhp100:0.4\"></span>", "<span id=\"dhp101:0\"></span>"};
        // No segment matches the leaf title here, so an h2 without an id carries that title, and
        // the text's own title mn10:0.2 becomes an h3.
        QTest::newRow("text title other than the leaf's") << "mn10"
                                                      << QStringList{"mn10:0.1=Majjhima Nikāya 10", "mn10:0.2=Satipaṭṭhānasutta",
                                                                     "mn10:1.1=Evaṁ me sutaṁ—"}
                                                      << "Mahāsatipaṭṭhānasutta"
                                                      << QStringList{"Majjhima Nikāya 10</h4>", "<h2>Mahāsatipaṭṭhānasutta</h2>",
                                                                     "<h3 id=\"mn10:0.2\">Satipaṭṭhānasutta</h3>"};
    }

    void headings()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, segments);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        BilaraText t{uid, {}};
        for (const QString &kv : segments)
            t.segments.append({kv.section('=', 0, 0), kv.section('=', 1) + ' '});
        const QString body = BilaraBody({t}, title, false);
        // The search resumes after each match, so the expected list must be an ordered subsequence
        // of the body.
        qsizetype at = 0;
        for (const QString &e : expected) {
            const qsizetype found = body.indexOf(e, at);
            QVERIFY2(found >= 0, qPrintable(e + "\nin\n" + body));
            at = found + e.size();
        }
        QCOMPARE(body.count("<h2"), 1);
        QVERIFY2(!body.contains(QRegularExpression("<h[1-6][^>]*>\\s*</h[1-6]>")), qPrintable(body));
    }

    // Short closing lines such as ordinals, chapter ends, 'samatto' and 'niṭṭhitaṁ' are markers. A
    // verse line, a plain sentence and a long sentence that merely ends in an ordinal are not.
    void closingMarker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marker");
        QTest::newRow("ordinal") << "Paṭhamaṁ." << true;
        QTest::newRow("fifth") << "Pañcamaṁ. " << true;
        QTest::newRow("eleventh") << "Ekādasamaṁ." << true;
        QTest::newRow("chapter end") << "Yamakavaggo paṭhamo." << true;
        QTest::newRow("fifty end") << "Paṭhamo paṇṇāsako samatto." << true;
        QTest::newRow("finished") << "Rāgapeyyālaṁ niṭṭhitaṁ." << true;
        QTest::newRow("verse line") << "kataṁ buddhassa sāsanaṁ”." << false;
        QTest::newRow("sentence") << "Idamavoca bhagavā." << false;
        QTest::newRow("long line ending in an ordinal") << "Atha kho bhagavā rattiyā paṭhamaṁ yāmaṁ paṭhamaṁ." << false;
    }

    void closingMarker()
    {
        QFETCH(QString, text);
        QFETCH(bool, marker);
        QCOMPARE(IsClosingMarker(text), marker);
    }

    // A closing marker leaves the preceding verse or prose paragraph and gets its own <p
    // class="end">. In the prose text both 'Dasamaṁ.' and the chapter end become such paragraphs,
    // two in all. The trailing blank of each segment is dropped before </span>.
    void closingMarkerStandsAlone()
    {
        BilaraText verse{"dhp1-20", {{"dhp20:5", "Anupādiyāno idha vā huraṁ vā, "}, {"dhp20:6", "Sa bhāgavā sāmaññassa hoti. "},
                                     {"dhp20:7", "Yamakavaggo paṭhamo. "}}};
        const QString v = BilaraBody({verse}, "Yamakavagga", false);
        QVERIFY2(v.contains("hoti.</span></p>\n<p class=\"end\"><span id=\"dhp20:7\">Yamakavaggo paṭhamo.</span></p>"), qPrintable(v));
        BilaraText prose{"an1.1-10", {{"an1.10:1.1", "“Nāhaṁ, bhikkhave, aññaṁ. "}, {"an1.10:1.2", "tiṭṭhatī”ti. "},
                                      {"an1.10:1.3", "Dasamaṁ. "}, {"an1.10:1.4", "Rūpādivaggo paṭhamo. "}}};
        const QString p = BilaraBody({prose}, "Rūpādivagga", false);
        QCOMPARE(p.count("<p class=\"end\">"), 2);
        QVERIFY(p.indexOf("tiṭṭhatī”ti.</span></p>") < p.indexOf("Dasamaṁ."));
    }

    // Dhammapada keys make one verse paragraph per verse number, two here, with <br> and a newline
    // between the lines of a verse.
    void verseLines()
    {
        BilaraText t{"dhp1-20", {{"dhp1:1", "Mano, "}, {"dhp1:2", "mano; "}, {"dhp2:1", "Manasā "}}};
        const QString body = BilaraBody({t}, "Yamakavagga", false);
        QCOMPARE(body.count("<p class=\"verse\""), 2);
        QVERIFY(body.contains("Mano,</span><br>\n<span id=\"dhp1:2\">mano;"));
    }

    // An empty segment still emits its span so that links to its key resolve, and it does not
    // split the paragraph. The blank ending the previous segment reappears at the front of the
    // next span, ' Then.'.
    void emptySegmentsKeepTheirAnchor()
    {
        BilaraText t{"sn1.1", {{"sn1.1:3.1", "This is what the deity said. "}, {"sn1.1:3.2", ""}, {"sn1.1:3.3", "Then. "}}};
        const QString body = BilaraBody({t}, "T", false);
        QVERIFY(body.contains("<span id=\"sn1.1:3.2\"></span><span id=\"sn1.1:3.3\"> Then.</span>"));
        QCOMPARE(body.count("<p"), 1);
    }

    // In this prose text, section 2 is expected as a verse paragraph with line breaks, while
    // sections 1 and 3 stay prose. Inside a prose paragraph each segment's trailing blank moves to
    // the start of the following span.
    void versePassageInProse()
    {
        BilaraText t{"sn1.1", {{"sn1.1:1.1", "So I have heard. "}, {"sn1.1:1.2", "At one time the Buddha stayed near the town. "},
                               {"sn1.1:2.1", "“After a long time I see "}, {"sn1.1:2.2", "a brahmin fully quenched. "},
                               {"sn1.1:2.3", "Neither standing nor swimming, "}, {"sn1.1:2.4", "he has crossed over.” "},
                               {"sn1.1:3.1", "This is what the deity said. "}, {"sn1.1:3.2", "The teacher approved. "}}};
        const QString body = BilaraBody({t}, "The Chapter on a Reed", false);
        QVERIFY(body.contains("<p data-n=\"1\"><span id=\"sn1.1:1.1\">So I have heard.</span><span id=\"sn1.1:1.2\"> At one"));
        QVERIFY(body.contains(QString::fromUtf8("<p class=\"verse\" data-n=\"2\"><span id=\"sn1.1:2.1\">“After a long time I see</span><br>\n")));
        QVERIFY(body.contains("<p data-n=\"3\">"));
    }

    // With grouped set, each text starts with an empty anchor named by its uid. Only the first
    // text's title becomes the single h2. The second text's 0.1 becomes a division h4 and its 0.3
    // an h3, both after its anchor.
    void groupedLeaf()
    {
        BilaraText a{"sn1.1", {{"sn1.1:0.1", "Linked 1.1 "}, {"sn1.1:0.2", "1. A Reed "}, {"sn1.1:0.3", "First "}, {"sn1.1:1.1", "one "}}};
        BilaraText b{"sn1.2", {{"sn1.2:0.1", "Linked 1.2 "}, {"sn1.2:0.2", "1. A Reed "}, {"sn1.2:0.3", "Second "}, {"sn1.2:1.1", "two "}}};
        const QString body = BilaraBody({a, b}, "A Reed", true);
        const int first = body.indexOf("<a name=\"sn1.1\" id=\"sn1.1\"></a>");
        const int second = body.indexOf("<a name=\"sn1.2\" id=\"sn1.2\"></a>");
        QVERIFY(first >= 0 && second > first);
        QCOMPARE(body.count("<h2"), 1);
        QVERIFY(body.indexOf("<h2 id=\"sn1.1:0.2\">A Reed</h2>") > first);
        QVERIFY(body.indexOf("<h3 id=\"sn1.1:0.3\">First</h3>") < second);
        QVERIFY(body.indexOf("<h4 class=\"division\" id=\"sn1.2:0.1\">Linked 1.2</h4>") > second);
        QVERIFY(body.indexOf("<h3 id=\"sn1.2:0.3\">Second</h3>") > second);
    }

    // Numbers are drawn by the style from data-n: the text of the page has none.
    void numbersAreNotText()
    {
        // The numbers 37, 41, 52 and 58 appear only in data-n attributes, and the style draws them
        // through attr(). After stripping tags none of them may remain, while the blank between
        // segments survives as a word break.
        BilaraText t{"mn7", {{"mn7:0.1", "Majjhima "}, {"mn7:0.2", "Vatthasutta "}, {"mn7:37.1", "Seyyathāpi, bhikkhave, vatthaṁ. "},
                             {"mn7:41.29", "Evameva kho. "}, {"mn7:41.30", "Tathā eva. "}, {"mn7:52-58.1", "Tathā. "}}};
        const QString page = QString::fromUtf8(Document("Vatthasutta", BilaraBody({t}, "Vatthasutta", false)));
        QVERIFY(page.contains("data-n=\"37\"") && page.contains("data-n=\"41\""));
        QVERIFY(page.contains("content: attr(data-n)"));
        const QString text = HTMLStripTags(page);
        for (const char *number : {"37", "41", "52", "58"})
            QVERIFY2(!text.contains(QLatin1String(number)), number);
        QVERIFY(text.contains(QString::fromUtf8("Seyyathāpi, bhikkhave, vatthaṁ.")));
        QVERIFY2(text.contains(QString::fromUtf8("Evameva kho. Tathā eva.")), qPrintable(text)); // word breaks kept
    }

    void dialogueDashes_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("expected");
        // A line starting with '- ' is dialogue, not a list item: it becomes its own paragraph
        // even straight after another line, and inside a '>' block it stays a line of the verse.
        // '*' bullets still make a list, '* * *' makes a rule, and a heading with only blanks is
        // dropped.
        QTest::newRow("separate lines") << "Ngài nói:\n\n- Bạch Thế Tôn, vâng.\n\n- Này Vāseṭṭha, hãy nghe.\n"
                                        << QStringList{"<p>- Bạch Thế Tôn, vâng.</p>", "<p>- Này Vāseṭṭha, hãy nghe.</p>"};
        QTest::newRow("right after a paragraph") << "Ngài nói:\n- Thưa vâng, Hiền giả!\n"
                                                 << QStringList{"<p>Ngài nói:</p>", "<p>- Thưa vâng, Hiền giả!</p>"};
        QTest::newRow("in a verse block") << "> Câu một,  \n> - Loài người bị gì che,  \n> câu ba.\n"
                                          << QStringList{"Câu một,<br />\n- Loài người bị gì che,<br />"};
        QTest::newRow("a star list stays a list") << "Vị thầy:\n\n*   nên biết,\n*   nên dạy.\n"
                                                  << QStringList{"<ul>", "<li>nên biết,</li>"};
        QTest::newRow("thematic break") << "Một.\n\n* * *\n\nHai.\n" << QStringList{"<hr />"};
        QTest::newRow("empty heading dropped") << "# 11. Hạnh\n\nMột.\n\n###   \n\nHai.\n" << QStringList{"<p>Một.</p>\n<p>Hai.</p>"};
    }

    void dialogueDashes()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, expected);
        const QString html = MarkdownBody(markdown.toUtf8());
        for (const QString &e : expected)
            QVERIFY2(html.contains(e), qPrintable(html));
        // Any input containing '- ' must produce no <li>. The star-list row has no '- ', so its
        // list is allowed.
        if (markdown.contains("- "))
            QVERIFY2(!html.contains("<li>"), qPrintable(html));
        QVERIFY2(!html.contains(QRegularExpression("<h[1-6]>\\s*</h[1-6]>")), qPrintable(html));
    }

    void documentCarriesTheReplaceableStyle()
    {
        // Document adds the doctype, an escaped title and the embedded style. MarkdownBody turns
        // the heading link into plain heading text, unescapes '1\.', and drops the raw <script>.
        const QString page = QString::fromUtf8(Document("T & t", MarkdownBody("# Tiêu đề\n\n## [Phần một](#toc)\n\n**đậm** _nghiêng_ 1\\.\n\n<script>x</script>\n")));
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains("#FFFFF0"));
        QVERIFY(page.contains("\"Segoe UI\""));
        QCOMPARE(page.count("150%"), 1); // only the paragraph line height
        QVERIFY(page.contains("<title>T &amp; t</title>"));
        QVERIFY(page.contains(QString::fromUtf8("<h1>Tiêu đề</h1>")));
        QVERIFY(page.contains(QString::fromUtf8("<strong>đậm</strong> <em>nghiêng</em> 1.")));
        QVERIFY(!page.contains("<script>"));
        QVERIFY(page.contains(QString::fromUtf8("<h2>Phần một</h2>")));
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    TestPageRenderer t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_page_renderer.moc"
