// The program's HTML view (THtmlView) under the offscreen platform.
#include "common/FindBar.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Twenty seconds. Each wait for a page load gives up and fails after this.
constexpr int kLoadTimeout = 20000;

// Records the addresses of beforeNavigate (a QSignalSpy cannot take bool&).
struct NavigationLog
{
    // Addresses are kept in emission order. The bool& cancel argument is never touched, so logging
    // cannot cancel a navigation.
    QList<QUrl> urls;
    explicit NavigationLog(THtmlView &view)
    {
        // The connection's context object is the view, so the connection ends when the view is
        // destroyed.
        QObject::connect(&view, &THtmlView::beforeNavigate, &view, [this](const QUrl &url, bool &) { urls << url; });
    }
};

// Runs a script in the isolated world and waits for its result.
QVariant js(THtmlView &view, const QString &script)
{
    // Wraps runScript from the test support code so that calls can pass the view by reference.
    return runScript(&view, script);
}

// Loads a page and waits for its document-complete; returns its ok flag.
bool load(THtmlView &view, const QByteArray &html)
{
    // The spy exists before loadHtml, so a completion that is emitted at once is still caught.
    QSignalSpy spy(&view, &THtmlView::documentComplete);
    view.loadHtml(html);
    if (!spy.wait(kLoadTimeout))
        return false;
    // Only the first emission's argument is read. replacedPageReportsOnce checks that a load emits
    // only once.
    return spy.first().at(0).toBool();
}

// The centre of an element, in view coordinates.
QPoint centreOf(THtmlView &view, const QString &id)
{
    // getBoundingClientRect gives CSS pixels relative to the viewport. The script returns the box
    // centre as a two-item array.
    const QVariantList r =
        js(view, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                     .arg(id))
            .toList();
    // A missing element makes the script fail, and the result is not a two-item list. The point
    // (-1, -1) lies outside the view, so a click there hits nothing.
    if (r.size() != 2)
        return QPoint(-1, -1);
    // CSS pixels are scaled by the zoom factor to get widget pixels. At 200 %, a centre at (50,
    // 20) becomes the point (100, 40).
    const qreal zoom = view.engineView()->zoomFactor();
    return QPoint(qRound(r[0].toDouble() * zoom), qRound(r[1].toDouble() * zoom));
}

QWidget *renderWidget(THtmlView &view)
{
    // Synthetic mouse and key events go to the engine's focus proxy, which renders the page, when
    // there is one. Otherwise they go to the engine view itself.
    QWidget *w = view.engineView()->focusProxy();
    return w ? w : view.engineView();
}

QByteArray longPage(int paragraphs, const QByteArray &extra = QByteArray())
{
    // Each paragraph has the id p0, p1, … and a long line of text, so a few hundred paragraphs
    // make a page far taller than the 600-pixel view. extra is placed after the last paragraph,
    // inside body.
    QByteArray body;
    for (int i = 0; i < paragraphs; ++i)
        body += "<p id=\"p" + QByteArray::number(i) + "\">Đoạn " + QByteArray::number(i)
                + " — Chưa có dữ liệu, Đức Phật thuyết giảng tại Sāvatthī.</p>\n";
    // The meta charset makes the engine read the bytes as UTF-8.
    return "<html><head><meta charset=\"utf-8\"></head><body>" + body + extra + "</body></html>";
}

} // namespace

// Receives the addresses handed to the system (QDesktopServices::setUrlHandler).
class UrlReceiver : public QObject
{
    Q_OBJECT
public:
    // Holds each address passed to open, in order. init clears the list before each test.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, "open", for http and https addresses, so its
    // name and signature must stay as they are.
    void open(const QUrl &url) { urls << url; }
};

// For each test function, init builds a fresh 800×600 view and shows it, and cleanup destroys it.
// The http and https handlers are installed once for the whole run, so any web address the view
// hands to the system lands in m_receiver.
class TestHtmlView : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase and cleanupTestCase run once per run. init and cleanup run around every test
    // function.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void largePageThroughScheme();
    void replacedPageReportsOnce();
    void programLoadRaisesNoBeforeNavigate();
    void hostStyleSheetBeneathPage();
    void hostStyleSheetKeepsDocumentMode();
    void highlightAcrossElements();
    void highlightNoMatch();
    void scrollToFirstAlignsTop();
    void externalLinksHandedOut();
    void localLinkContainingHttpStays();
    void ownerCancelsNavigation();
    void reloadRefused();
    void remoteSubresourcesBlocked_data();
    void remoteSubresourcesBlocked();
    void pageScriptsNeverRun();
    void zoom();
    void scrollPosition();
    void deferredLayoutMeasuresRealPage();
    void contextMenuRequest();
    void wordAtPoint();
    void selection();
    void findBar();
    void saveHtmlAndPdf();

private:
    // Held by pointer so that init and cleanup can make and drop a view for each test.
    std::unique_ptr<THtmlView> m_view;
    // Registered as the http and https handler in initTestCase and unregistered in
    // cleanupTestCase. It lives as long as the test object.
    UrlReceiver m_receiver;
};

void TestHtmlView::initTestCase()
{
    // The handler is called by slot name in place of opening the address elsewhere.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_receiver, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_receiver, "open");
}

void TestHtmlView::cleanupTestCase()
{
    // Unregistered so that no handler points at the receiver once the test object is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestHtmlView::init()
{
    m_receiver.urls.clear();
    // A new view per test means no page, zoom, host sheet or connection carries over from the
    // previous test.
    m_view = std::make_unique<THtmlView>();
    m_view->resize(800, 600);
    m_view->show();
    // Clicks and geometry in the tests need a window that is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestHtmlView::cleanup()
{
    m_view.reset();
}

void TestHtmlView::largePageThroughScheme()
{
    QByteArray page = "<html><head></head><body>";
    const QByteArray para = "<p>Chưa có dữ liệu — Đức Phật thuyết giảng; Pāli: ṭhāna, ñāṇa, saṃyutta.</p>\n";
    int paragraphs = 0;
    // The same paragraph is appended until the page passes 1200 KiB (1 228 800 bytes). paragraphs
    // counts the copies, and the closing paragraph with id end adds one more element.
    for (; page.size() < 1200 * 1024; ++paragraphs)
        page += para;
    page += "<p id=\"end\">KẾT THÚC</p></body></html>";
    // Confirms that the assembled page is over 1 MiB.
    QVERIFY(page.size() > 1024 * 1024);

    QSignalSpy spy(m_view.get(), &THtmlView::documentComplete);
    m_view->loadHtml(page);
    QVERIFY(spy.wait(kLoadTimeout));
    // One load gives exactly one documentComplete, and its ok flag is true.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toBool(), true);
    // The page has no meta charset, yet the engine reads it as UTF-8.
    QCOMPARE(js(*m_view, "document.characterSet").toString(), QString("UTF-8"));
    QCOMPARE(js(*m_view, "document.getElementById('end').textContent").toString(), QString::fromUtf8("KẾT THÚC"));
    QCOMPARE(js(*m_view, "document.getElementsByTagName('p').length").toInt(), paragraphs + 1);
    QVERIFY(js(*m_view, "document.body.innerText").toString().startsWith(
        QString::fromUtf8("Chưa có dữ liệu — Đức Phật thuyết giảng; Pāli: ṭhāna, ñāṇa, saṃyutta.")));
    // html() returns the exact bytes that were passed to loadHtml.
    QCOMPARE(m_view->html(), page);
}

void TestHtmlView::replacedPageReportsOnce()
{
    QSignalSpy spy(m_view.get(), &THtmlView::documentComplete);
    // The second load starts before the long first page finishes, and only the second load may
    // report.
    m_view->loadHtml(longPage(3000));
    m_view->loadHtml("<p id=\"second\">second page</p>");
    QVERIFY(spy.wait(kLoadTimeout));
    // The extra half second gives a late completion of the first page time to arrive, which would
    // raise the count to 2.
    QTest::qWait(500);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toBool(), true);
    QCOMPARE(js(*m_view, "document.body.innerText").toString(), QString("second page"));
}

void TestHtmlView::programLoadRaisesNoBeforeNavigate()
{
    NavigationLog nav(*m_view);
    QVERIFY(load(*m_view, "<p>one</p>"));
    QVERIFY(load(*m_view, "<p>two</p>"));
    // Loads started by the program are not passed to the owner through beforeNavigate.
    QVERIFY(nav.urls.isEmpty());
}

void TestHtmlView::hostStyleSheetBeneathPage()
{
    // The reader's host style sheet.
    m_view->setHostStyleSheet("body {background-color: #123456}\r\np {\r\nline-height: 175%\r\n}\r\n");
    // The sheet's CRLF line ends are part of the input.
    QVERIFY(load(*m_view, "<html><head></head><body><p style=\"font-size:20px\">text</p></body></html>"));
    // #123456 is rgb(18, 52, 86). Line-height 175 % of the 20px font is 35px, so the host rules
    // reach a paragraph whose size comes from an inline style.
    QCOMPARE(js(*m_view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(18, 52, 86)"));
    QCOMPARE(js(*m_view, "getComputedStyle(document.querySelector('p')).lineHeight").toString(), QString("35px"));
    // The sheet is the first element of <head>.
    QCOMPARE(js(*m_view, "document.head.firstElementChild.id").toString(), QString("tevaka-host-style"));

    // Any rule of the page wins, even a less specific one.
    QVERIFY(load(*m_view, "<html><head><style>* {background-color: #ff0000} p {line-height: 10px}</style></head>"
                          "<body><p>text</p></body></html>"));
    // #ff0000 is rgb(255, 0, 0). The selector * is less specific than body, so an ordinary earlier
    // author sheet would have kept the host colour. The page winning shows that the host rules sit
    // beneath the page's rules.
    QCOMPARE(js(*m_view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(255, 0, 0)"));
    QCOMPARE(js(*m_view, "getComputedStyle(document.querySelector('p')).lineHeight").toString(), QString("10px"));

    // The margin wrapping puts text before <HTML>; the sheet still applies.
    QVERIFY(load(*m_view, "<blockquote>\r<HTML><head></head><body><p>x</p></body></HTML>\r</blockquote>"));
    // Markup before <HTML> changes how the document is parsed. The body still gets the host
    // colour, and the blockquote appears exactly once.
    QCOMPARE(js(*m_view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(18, 52, 86)"));
    QCOMPARE(js(*m_view, "document.querySelectorAll('blockquote').length").toInt(), 1);

    // Without a sheet nothing is inserted.
    m_view->setHostStyleSheet(QString());
    QVERIFY(load(*m_view, "<p>x</p>"));
    // With an empty sheet, no element with the host id is added.
    QCOMPARE(js(*m_view, "document.getElementById('tevaka-host-style') === null").toBool(), true);
}

void TestHtmlView::hostStyleSheetKeepsDocumentMode()
{
    m_view->setHostStyleSheet("body {background-color: #00ff00}");
    // The input starts with a UTF-8 byte order mark and a comment ahead of the doctype. If the
    // inserted sheet landed before the doctype, the page would fall into quirks mode and
    // compatMode would not be CSS1Compat.
    QVERIFY(load(*m_view, "\xEF\xBB\xBF<!-- c -->\n<!DOCTYPE html>\n<html><head><title>T</title></head><body>x</body></html>"));
    QCOMPARE(js(*m_view, "document.compatMode").toString(), QString("CSS1Compat"));
    QCOMPARE(js(*m_view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(0, 255, 0)"));
    // The title is still read, which shows the head stayed intact.
    QCOMPARE(js(*m_view, "document.title").toString(), QString("T"));
    // The sheet text cannot end its element early.
    m_view->setHostStyleSheet("body {background-color: #0000ff} /* </style><p id=x>injected</p> */");
    // The sheet has a closing style tag inside a CSS comment. No element with id x may appear, and
    // the rule before the comment must still apply: #0000ff gives rgb(0, 0, 255).
    QVERIFY(load(*m_view, "<p>y</p>"));
    QCOMPARE(js(*m_view, "document.getElementById('x') === null").toBool(), true);
    QCOMPARE(js(*m_view, "getComputedStyle(document.body).backgroundColor").toString(), QString("rgb(0, 0, 255)"));
}

void TestHtmlView::highlightAcrossElements()
{
    QVERIFY(load(*m_view, "<html><body><p id=\"a\" style=\"color: rgb(1, 2, 3)\">xab<b>cd</b>y ABCDE</p>"
                          "<p>ab</p><p>cd</p><p>Đức Phật, đức hạnh; ĐỨC</p></body></html>"));
    const QString before = js(*m_view, "document.body.innerText").toString();

    // Shared so the lambda's copy and the test read the same value. -1 means the callback has not
    // been called yet.
    auto count = std::make_shared<int>(-1);
    // The match count arrives later, through the callback.
    m_view->highlightAll("bcd", "#ffff00", [count](int n) { *count = n; });
    QTRY_VERIFY_WITH_TIMEOUT(*count >= 0, 10000);
    // "ab<b>cd</b>" (two pieces) and "ABCDE" (inside a word, other case); not
    // across the two paragraphs "ab" and "cd".
    QCOMPARE(*count, 2);
    // Two matches give three marked pieces. The first match spans the text node "xab" and the b
    // element, so it is marked as "b" and "cd" separately.
    QCOMPARE(js(*m_view, "document.querySelectorAll('[data-tevaka-highlight]').length").toInt(), 3);
    QCOMPARE(js(*m_view, "Array.from(document.querySelectorAll('[data-tevaka-highlight]'))"
                         ".map(function(e){return e.textContent;}).join('|')").toString(),
             QString("b|cd|BCD"));
    // The highlight takes the given background colour.
    QCOMPARE(js(*m_view, "getComputedStyle(document.querySelector('[data-tevaka-highlight]')).backgroundColor")
                 .toString(),
             QString("rgb(255, 255, 0)"));
    // The highlight keeps the text colour inherited from its paragraph.
    QCOMPARE(js(*m_view, "getComputedStyle(document.querySelector('[data-tevaka-highlight]')).color").toString(),
             QString("rgb(1, 2, 3)"));
    // The text is unchanged, and nothing scrolled.
    QCOMPARE(js(*m_view, "document.body.innerText").toString(), before);
    // Highlighting must not scroll the page.
    QCOMPARE(js(*m_view, "window.scrollY").toInt(), 0);

    // Vietnamese capitals fold too.
    *count = -1;
    m_view->highlightAll(QString::fromUtf8("đức"), "#00ff00", [count](int n) { *count = n; });
    QTRY_VERIFY_WITH_TIMEOUT(*count >= 0, 10000);
    // "đức" matches "Đức", "đức" and "ĐỨC", which makes three matches.
    QCOMPARE(*count, 3);
}

void TestHtmlView::highlightNoMatch()
{
    // 200 paragraphs make a page long enough to scroll, and none of them contains the phrase.
    QVERIFY(load(*m_view, longPage(200)));
    auto count = std::make_shared<int>(-1);
    m_view->highlightAll("no such phrase", "#ffff00", [count](int n) { *count = n; });
    QTRY_VERIFY_WITH_TIMEOUT(*count >= 0, 10000);
    QCOMPARE(*count, 0);
    auto found = std::make_shared<int>(-1);
    // The bool result is stored in an int, so -1 can still mean that the callback has not run.
    m_view->scrollToFirst("no such phrase", [found](bool f) { *found = f; });
    QTRY_VERIFY_WITH_TIMEOUT(*found >= 0, 10000);
    QCOMPARE(*found, 0);
    QTest::qWait(200);
    // When nothing is found, the view stays at the top and no highlight element remains.
    QCOMPARE(m_view->scrollPosition(), 0);
    QCOMPARE(js(*m_view, "document.querySelectorAll('[data-tevaka-highlight]').length").toInt(), 0);
}

void TestHtmlView::scrollToFirstAlignsTop()
{
    // The phrase comes after 300 paragraphs and is split by an i element inside "Target". A second
    // copy follows it, and 100 more paragraphs below give enough room to scroll the first copy to
    // the top.
    QVERIFY(load(*m_view, longPage(300, "<p>the <i>Tar</i>get phrase</p><p>target phrase again</p>"
                                        + QByteArray("<p>after</p>").repeated(100))));
    auto found = std::make_shared<int>(-1);
    // The query differs in letter case and has a double space, yet it still matches. The first
    // copy, not the later one, is the one scrolled to.
    m_view->scrollToFirst("TARGET  phrase", [found](bool f) { *found = f; });
    QTRY_VERIFY_WITH_TIMEOUT(*found >= 0, 10000);
    QCOMPARE(*found, 1);
    // The scroll may land after the callback, so the position is polled.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->scrollPosition() > 1000, 5000);
    // The phrase's line is at the top of the view.
    const double top = js(*m_view, "document.querySelector('i').getBoundingClientRect().top").toDouble();
    // Two pixels of slack allow for rounding.
    QVERIFY2(qAbs(top) <= 2.0, qPrintable(QString::number(top)));
}

void TestHtmlView::externalLinksHandedOut()
{
    NavigationLog nav(*m_view);
    QSignalSpy complete(m_view.get(), &THtmlView::documentComplete);
    // A 30px font makes each link a large target for the synthetic clicks.
    QVERIFY(load(*m_view, "<html><body style=\"font-size:30px\">"
                          "<p><a id=\"web\" href=\"http://example.com/page\">http link</a></p>"
                          "<p><a id=\"secure\" href=\"https://example.org/x?y=1\">https link</a></p>"
                          "<p><a id=\"blank\" target=\"_blank\" href=\"https://example.net/new\">new window</a></p>"
                          "<p id=\"marker\">still here</p></body></html>"));
    // The spy also caught the load's own completion. Clearing it leaves only what the clicks
    // cause.
    complete.clear();
    const QUrl pageUrl = m_view->page()->url();

    // The click lands at the link's centre in widget pixels. The address is then handed to the
    // http handler once, and beforeNavigate is raised for it.
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "web"));
    QTRY_COMPARE_WITH_TIMEOUT(m_receiver.urls.size(), 1, 5000);
    QCOMPARE(m_receiver.urls.at(0), QUrl("http://example.com/page"));
    // beforeNavigate was raised for the first click's address only.
    QCOMPARE(nav.urls, QList<QUrl>{QUrl("http://example.com/page")});

    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "secure"));
    QTRY_COMPARE_WITH_TIMEOUT(m_receiver.urls.size(), 2, 5000);
    QCOMPARE(m_receiver.urls.at(1), QUrl("https://example.org/x?y=1"));

    // A link with target _blank is handed out the same way, with no new window.
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "blank"));
    QTRY_COMPARE_WITH_TIMEOUT(m_receiver.urls.size(), 3, 5000);
    QCOMPARE(m_receiver.urls.at(2), QUrl("https://example.net/new"));

    // The page stayed.
    QTest::qWait(300);
    QCOMPARE(m_view->page()->url(), pageUrl);
    QCOMPARE(js(*m_view, "document.getElementById('marker').textContent").toString(), QString("still here"));
    // No load completed after the clicks, so the page was never replaced.
    QCOMPARE(complete.count(), 0);
    QCOMPARE(m_receiver.urls.size(), 3);
}

void TestHtmlView::localLinkContainingHttpStays()
{
    NavigationLog nav(*m_view);
    QSignalSpy complete(m_view.get(), &THtmlView::documentComplete);
    // The link's fragment begins with "http". The target heading is followed by filler so that it
    // can be scrolled to the top.
    QVERIFY(load(*m_view, longPage(100, "<p><a id=\"anchor\" href=\"#http-notes\">to notes</a></p>")
                              .replace("</body>", "<h2 id=\"http-notes\">notes</h2>"
                                                  + QByteArray(2000, ' ') + "<p>" + QByteArray("x<br>").repeated(100)
                                                  + "</p></body>")));
    complete.clear();
    // Scroll the link into view and follow it: an anchor within the page.
    m_view->setScrollPosition(0);
    // The link is scrolled into view so that its centre lies inside the 600-pixel view before the
    // click.
    QVERIFY(js(*m_view, "document.getElementById('anchor').scrollIntoView(); true").toBool());
    QTest::qWait(200);
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "anchor"));
    // Following the anchor only changes the fragment of the page's address.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->page()->url().fragment() == "http-notes", 5000);
    QTest::qWait(300);
    QVERIFY(m_receiver.urls.isEmpty());
    QVERIFY(nav.urls.isEmpty()); // a move within the page is no navigation
    QCOMPARE(complete.count(), 0);
    // The heading ends at the top of the view, within two pixels.
    QCOMPARE(js(*m_view, "Math.round(document.getElementById('http-notes').getBoundingClientRect().top)").toInt() <= 2, true);
}

void TestHtmlView::ownerCancelsNavigation()
{
    QList<QUrl> asked;
    bool cancelIt = true;
    // Every asked address is recorded. cancel is set from cancelIt as it stands when the signal
    // fires, so the test can change it between clicks.
    connect(m_view.get(), &THtmlView::beforeNavigate, this, [&](const QUrl &url, bool &cancel) {
        asked << url;
        cancel = cancelIt;
    });
    QSignalSpy complete(m_view.get(), &THtmlView::documentComplete);
    QVERIFY(load(*m_view, "<body style=\"font-size:30px\"><p><a id=\"local\" href=\"httpdocs/http-notes.html\">local</a></p>"
                          "<p><a id=\"web\" href=\"https://example.com/\">web</a></p></body>"));
    complete.clear();
    const QUrl pageUrl = m_view->page()->url();

    // A relative address with "http" in it is a page address, not the web.
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "local"));
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 5000);
    // Resolved against the page's address, the relative link keeps the scheme tevaka.
    QCOMPARE(asked.at(0).scheme(), QString("tevaka"));
    QVERIFY(asked.at(0).path().endsWith("httpdocs/http-notes.html"));
    // The owner cancelled a web link: it is not handed out either.
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "web"));
    // The web link is asked about too. The extra 300 ms gives a hand-out time to reach m_receiver.
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 5000);
    QTest::qWait(300);
    QVERIFY(m_receiver.urls.isEmpty());
    QCOMPARE(m_view->page()->url(), pageUrl);
    QCOMPARE(complete.count(), 0);

    // Not cancelled: the local address navigates in the view (and fails: no such page).
    cancelIt = false;
    // With cancel off, the local link loads in the view. No such page exists, so documentComplete
    // arrives with ok false.
    QTest::mouseClick(renderWidget(*m_view), Qt::LeftButton, {}, centreOf(*m_view, "local"));
    QVERIFY(complete.wait(kLoadTimeout));
    QCOMPARE(complete.first().at(0).toBool(), false);
    QVERIFY(m_receiver.urls.isEmpty());
}

void TestHtmlView::reloadRefused()
{
    QSignalSpy complete(m_view.get(), &THtmlView::documentComplete);
    QVERIFY(load(*m_view, "<p id=\"p\">page</p>"));
    QVERIFY(js(*m_view, "document.getElementById('p').setAttribute('data-mark', 'kept'); true").toBool());
    // A reload is requested four ways: two engine actions, then F5 and Ctrl+R after focusing the
    // engine view so that the keys reach it.
    m_view->page()->triggerAction(QWebEnginePage::Reload);
    m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    m_view->engineView()->setFocus();
    QTest::keyClick(renderWidget(*m_view), Qt::Key_F5);
    QTest::keyClick(renderWidget(*m_view), Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(1000);
    // Only the first load's completion was seen, and the attribute set by script survived, so no
    // reload replaced the document.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(js(*m_view, "document.getElementById('p').getAttribute('data-mark')").toString(), QString("kept"));
}

void TestHtmlView::remoteSubresourcesBlocked_data()
{
    // Each row loads the same page with LocalContentCanAccessRemoteUrls off or on.
    QTest::addColumn<bool>("remoteAccessSetting");
    QTest::newRow("as the view sets it") << false;
    QTest::newRow("local-to-remote allowed") << true;
}

void TestHtmlView::remoteSubresourcesBlocked()
{
    QTcpServer server;
    // The local server counts connections, so any request that leaves the page shows up here.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QSignalSpy connections(&server, &QTcpServer::newConnection);
    // The port is the one the system chose at listen.
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    QFETCH(bool, remoteAccessSetting);
    // Two defences: local pages may not reach remote addresses, and the
    // request interceptor blocks them; with the first lifted the second holds.
    m_view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                                             remoteAccessSetting);
    // The page asks for a stylesheet, an icon, an image, an iframe and an https image on the same
    // port, covering several kinds of subresource.
    QVERIFY(load(*m_view, "<html><head><link rel=\"stylesheet\" href=\"" + base + "/s.css\">"
                          "<link rel=\"icon\" href=\"" + base + "/favicon.ico\"></head><body>"
                          "<img id=\"img\" src=\"" + base + "/a.png\">"
                          "<iframe src=\"" + base + "/frame.html\"></iframe>"
                          "<img src=\"https://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/b.png\">"
                          "<p>text</p></body></html>"));
    // Any request that got out has a second to reach the server.
    QTest::qWait(1000);
    QCOMPARE(connections.count(), 0);
    QVERIFY(!server.hasPendingConnections());
    // naturalWidth 0 means the image never loaded.
    QCOMPARE(js(*m_view, "document.getElementById('img').naturalWidth").toInt(), 0);
}

void TestHtmlView::pageScriptsNeverRun()
{
    // Neither the onload attribute nor the inline script ran, though the test's own scripts still
    // work.
    QVERIFY(load(*m_view, "<body onload=\"document.body.setAttribute('data-ran','1')\"><p id=\"p\">x</p>"
                          "<script>document.getElementById('p').textContent = 'script ran';</script></body>"));
    QCOMPARE(js(*m_view, "document.getElementById('p').textContent").toString(), QString("x"));
    QCOMPARE(js(*m_view, "document.body.hasAttribute('data-ran')").toBool(), false);
}

void TestHtmlView::zoom()
{
    // The zoom is 100 before any page is loaded.
    QCOMPARE(m_view->zoomPercent(), 100);
    QVERIFY(load(*m_view, "<p>x</p>"));
    m_view->setZoomPercent(150);
    QCOMPARE(m_view->zoomPercent(), 150);
    // 150 plus five steps of ten gives 200.
    for (int i = 0; i < 5; ++i)
        m_view->setZoomPercent(m_view->zoomPercent() + 10);
    QCOMPARE(m_view->zoomPercent(), 200);
    // Values outside the range are clamped to MinZoomPercent and MaxZoomPercent.
    m_view->setZoomPercent(10);
    QCOMPARE(m_view->zoomPercent(), THtmlView::MinZoomPercent);
    m_view->setZoomPercent(900);
    QCOMPARE(m_view->zoomPercent(), THtmlView::MaxZoomPercent);
    m_view->setZoomPercent(130);
    // Kept across page loads, and applied to the page.
    QVERIFY(load(*m_view, "<p>y</p>"));
    QCOMPARE(m_view->zoomPercent(), 130);
    // devicePixelRatio inside the page follows the zoom. At 130 % it is 1.3, and times 100 it
    // compares as the integer 130.
    QTRY_COMPARE_WITH_TIMEOUT(js(*m_view, "Math.round(window.devicePixelRatio * 100)").toInt(), 130, 5000);

    // Set before the first page: the first page opens at it.
    THtmlView fresh;
    // A second view is zoomed before it has shown any page.
    fresh.setZoomPercent(150);
    fresh.resize(400, 300);
    fresh.show();
    QVERIFY(load(fresh, "<p>z</p>"));
    QCOMPARE(fresh.zoomPercent(), 150);
    QTRY_COMPARE_WITH_TIMEOUT(js(fresh, "Math.round(window.devicePixelRatio * 100)").toInt(), 150, 5000);
}

void TestHtmlView::scrollPosition()
{
    // The position is -1 before any page is loaded.
    QCOMPARE(m_view->scrollPosition(), -1); // no page yet
    QVERIFY(load(*m_view, longPage(400)));
    QCOMPARE(m_view->scrollPosition(), 0);
    // The position is window.scrollY, in page pixels, and scrollX stays 0.
    m_view->setScrollPosition(500);
    QTRY_COMPARE_WITH_TIMEOUT(m_view->scrollPosition(), 500, 5000);
    QCOMPARE(js(*m_view, "window.scrollY").toInt(), 500);
    QCOMPARE(js(*m_view, "window.scrollX").toInt(), 0);

    // In page pixels whatever the zoom.
    m_view->setZoomPercent(200);
    // At 200 % zoom, setting 300 still gives scrollY 300.
    m_view->setScrollPosition(300);
    QTRY_COMPARE_WITH_TIMEOUT(m_view->scrollPosition(), 300, 5000);
    QCOMPARE(js(*m_view, "window.scrollY").toInt(), 300);
    m_view->setZoomPercent(100);

    // A new page starts at the top.
    QVERIFY(load(*m_view, longPage(400)));
    // The previous page was at 300, yet a newly loaded page is back at 0.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->scrollPosition(), 0, 5000);
}

void TestHtmlView::deferredLayoutMeasuresRealPage()
{
    // Paragraphs of very different heights, none of them near the 3em stand-in.
    QByteArray body;
    // Paragraph i repeats the phrase 1 + (i % 7) × 12 times, that is 1, 13, 25 … up to 73, so
    // paragraph heights vary widely.
    for (int i = 0; i < 300; ++i)
        body += "<p id=\"p" + QByteArray::number(i) + "\">" + QByteArray("Sāvatthī, Đức Phật. ").repeated(1 + (i % 7) * 12)
                + "</p>\n";
    const QByteArray page = "<html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>";
    // Two numbers are read: the full scroll height, and p250's top in page coordinates (its
    // viewport top plus scrollY).
    const QString geometry = QStringLiteral(
        "[document.scrollingElement.scrollHeight, document.getElementById('p250').getBoundingClientRect().top"
        " + window.scrollY]");
    // Loaded with no host sheet, the page is laid out in full, and its geometry is the reference.
    QVERIFY(load(*m_view, page));
    const QVariantList plain = js(*m_view, geometry).toList();
    QCOMPARE(plain.size(), 2);

    // With content-visibility auto, paragraphs off screen are sized by the 3em placeholder until
    // html gets the class tevaka-laid-out, which makes them visible.
    m_view->setHostStyleSheet("p {content-visibility: auto; contain-intrinsic-size: auto 3em}\r\n"
                              "html.tevaka-laid-out p {content-visibility: visible}");
    // A scroll to a stored position lands where it did on the page laid out in full.
    QVERIFY(load(*m_view, page));
    // The target position is 40 pixels above p250's real top.
    const int y = plain[1].toInt() - 40;
    m_view->setScrollPosition(y);
    QTRY_COMPARE_WITH_TIMEOUT(m_view->scrollPosition(), y, 5000);
    // p250 lands 40 pixels below the top, so the scroll used the real heights, not the placeholder
    // ones.
    QCOMPARE(js(*m_view, "document.getElementById('p250').getBoundingClientRect().top").toInt(), 40);

    // Shown from the top, the rest is laid out after the first frame.
    QVERIFY(load(*m_view, page));
    // Loaded from the top, most paragraphs still use the placeholder height, so the scroll height
    // differs from the reference.
    QVERIFY(js(*m_view, "document.scrollingElement.scrollHeight").toInt() != plain[0].toInt());
    // layOutAll is followed by a wait for the class. After that, both numbers must equal the
    // reference exactly.
    m_view->layOutAll();
    QTRY_VERIFY_WITH_TIMEOUT(js(*m_view, "document.documentElement.classList.contains('tevaka-laid-out')").toBool(),
                             5000);
    QCOMPARE(js(*m_view, geometry).toList(), plain);
    m_view->setHostStyleSheet(QString());
}

void TestHtmlView::contextMenuRequest()
{
    QSignalSpy spy(m_view.get(), &THtmlView::contextMenuRequested);
    QVERIFY(load(*m_view, "<p style=\"font-size:40px\">text for the menu</p>"));
    // The point (60, 30) lies on the 40px line of text near the top-left corner.
    const QPoint at(60, 30);
    QTest::mouseClick(renderWidget(*m_view), Qt::RightButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    // The signal carries the click point in global coordinates.
    QCOMPARE(spy.first().at(0).toPoint(), m_view->engineView()->mapToGlobal(at));
    // The engine's own menu never shows.
    QTest::qWait(200);
    // Any visible top-level QMenu would mean the engine opened its own menu.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!(w->isVisible() && w->inherits("QMenu")), "an engine menu opened");
}

void TestHtmlView::wordAtPoint()
{
    // Margin 0 and a 40px font put the three words on one line near the top. w3 mixes Pāli letters
    // with digits.
    QVERIFY(load(*m_view, QByteArray("<body style=\"margin:0\"><p style=\"font-size:40px; margin:10px\">"
                                     "<span id=\"w1\">Dhammacakka</span> <span id=\"w2\">Đức</span>, "
                                     "<span id=\"w3\">ṭhāna123</span></p></body>")));
    // wordAt answers through a callback. The helper pumps events in 5 ms steps until the callback
    // runs or ten seconds pass, and returns an empty string on timeout.
    auto wordAt = [this](const QPoint &p) {
        auto state = std::make_shared<std::pair<bool, QString>>(false, QString());
        m_view->wordAt(p, [state](const QString &w) {
            state->first = true;
            state->second = w;
        });
        QElapsedTimer t;
        t.start();
        while (!state->first && t.elapsed() < 10000)
            QTest::qWait(5);
        return state->second;
    };
    QCOMPARE(wordAt(centreOf(*m_view, "w1")), QString("Dhammacakka"));
    QCOMPARE(wordAt(centreOf(*m_view, "w2")), QString::fromUtf8("Đức"));
    // The digits count as part of the word.
    QCOMPARE(wordAt(centreOf(*m_view, "w3")), QString::fromUtf8("ṭhāna123"));
    QCOMPARE(wordAt(QPoint(700, 400)), QString()); // empty space below the text
    QCOMPARE(wordAt(QPoint(780, 40)), QString());  // right of the line
    // With zoom: view coordinates are divided by the zoom factor.
    m_view->setZoomPercent(200);
    QTRY_COMPARE_WITH_TIMEOUT(js(*m_view, "Math.round(window.devicePixelRatio * 100)").toInt(), 200, 5000);
    // centreOf already scales by the zoom, so the point is in view pixels. Finding the same word
    // shows that wordAt undoes the zoom.
    QCOMPARE(wordAt(centreOf(*m_view, "w2")), QString::fromUtf8("Đức"));
}

void TestHtmlView::selection()
{
    QVERIFY(load(*m_view, "<p>Plain <b>bold</b> text</p><p>Đức Phật</p>"));
    // Before selectAll, the selected text is empty and selectionHtml reports an empty string.
    QCOMPARE(m_view->selectedText(), QString());
    auto markup = std::make_shared<std::pair<bool, QString>>(false, QString());
    // The callback stores {true, markup}. first records that the callback ran.
    m_view->selectionHtml([markup](const QString &m) { *markup = {true, m}; });
    QTRY_VERIFY_WITH_TIMEOUT(markup->first, 5000);
    QCOMPARE(markup->second, QString());

    m_view->selectAll();
    // selectedText catches up after the selection changes, so it is polled.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->selectedText().contains(QString::fromUtf8("Đức Phật")), 5000);
    QVERIFY(m_view->selectedText().startsWith("Plain bold text"));
    *markup = {false, QString()};
    m_view->selectionHtml([markup](const QString &m) { *markup = {true, m}; });
    QTRY_VERIFY_WITH_TIMEOUT(markup->first, 5000);
    QVERIFY2(markup->second.contains("<b>bold</b>"), qPrintable(markup->second));
    QVERIFY(markup->second.contains("<p>"));

    // The clipboard is cleared first, so the text found must come from this copy.
    QGuiApplication::clipboard()->clear();
    m_view->copy();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().contains(QString::fromUtf8("Đức Phật")), 5000);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // copy places HTML beside the plain text, and the bold element is kept.
    QVERIFY(mime && mime->hasHtml());
    QVERIFY(mime->html().contains("<b>bold</b>"));
}

void TestHtmlView::findBar()
{
    QVERIFY(load(*m_view, "<p>Abc abc ABC xyz</p>"));
    // The find bar belongs to the view and starts hidden.
    TFindBar *bar = m_view->findBar();
    QVERIFY(!bar->isVisible());
    m_view->showFindBar();
    QVERIFY(bar->isVisible());
    QSignalSpy found(bar, &TFindBar::found);
    bar->setText("abc");
    bar->findNext();
    QVERIFY(found.wait(5000));
    // Argument 1 of found is the total: "Abc", "abc" and "ABC" make three. Argument 0 is the
    // current match's 1-based index.
    QCOMPARE(found.last().at(1).toInt(), 3); // letter case ignored
    QCOMPARE(found.last().at(0).toInt(), 1);
    // Next moves to match 2, and previous goes back to match 1.
    bar->findNext();
    QVERIFY(found.wait(5000));
    QCOMPARE(found.last().at(0).toInt(), 2);
    bar->findPrevious();
    QVERIFY(found.wait(5000));
    QCOMPARE(found.last().at(0).toInt(), 1);
    bar->setText("nothing here");
    bar->findNext();
    QVERIFY(found.wait(5000));
    // A phrase with no match still emits found, with a total of 0.
    QCOMPARE(found.last().at(1).toInt(), 0);
    bar->closeBar();
    QVERIFY(!bar->isVisible());
}

void TestHtmlView::saveHtmlAndPdf()
{
    const QByteArray page = "<html><head><title>Kinh</title></head><body><p>Đức Phật thuyết giảng</p></body></html>";
    // A host sheet is set so that the saved file can show it was left out.
    m_view->setHostStyleSheet("body {background-color: #ffffff}");
    QVERIFY(load(*m_view, page));
    QTemporaryDir dir;
    QVERIFY(m_view->saveHtml(dir.filePath("page.html")));
    QFile html(dir.filePath("page.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    // saveHtml writes the bytes given to loadHtml, byte for byte.
    QCOMPARE(html.readAll(), page); // the page's bytes, without the host sheet

    auto result = std::make_shared<int>(-1);
    // savePdf reports success through its callback.
    m_view->savePdf(dir.filePath("page.pdf"), [result](bool ok) { *result = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(*result >= 0, 20000);
    QCOMPARE(*result, 1);
    QFile pdf(dir.filePath("page.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Staying under 200 KiB shows the text was written as vector text rather than as a page image.
    QVERIFY2(bytes.size() < 200 * 1024, "a vector PDF is small");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The text is checked only when pdftotext is installed.
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {dir.filePath("page.pdf"), "-"});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QString::fromUtf8("Đức Phật thuyết giảng")));
    }
}

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    // RegisterScheme is called before the application object is built.
    THtmlView::RegisterScheme();
    // Qt WebEngine needs shared OpenGL contexts, and this attribute takes effect only if it is set
    // before QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHtmlView t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_HtmlView.moc"
