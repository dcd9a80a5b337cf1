/*
 * Checks that reader pages, the notice page, the other-translation page and the sutta tree's rows
 * keep a contrast ratio of at least 4.5 under each shipped skin and several page colours.
 * applySkin resets the application style sheet and palette, then loads a named skin from
 * AllSkins.skinres. computed loads the composed HTML into one shared THtmlView under a host style
 * sheet and runs a script that returns the engine's computed colours as JSON. cssColour turns
 * those rgb() strings into QColor values for Contrast::Ratio. The tree case instead reads the
 * palette that TSuttaTreeDelegate writes into a style option.
 */
#include "PageRenderer.h"
#include "common/Contrast.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "common/ViewHelpers.h"
#include "look/DMInterface.h"
#include "reading/SuttaPage.h"
#include "reading/SuttaTreeDelegate.h"
#include "reading/SuttaTreeModel.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineScript>
#include <QtTest>

// Pages, the notice, the other translation and the tree's rows read on every
// skin and page colour: the colours the engine computes are checked, not the
// style sheets.
static QString shippedSkins() { return QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/AllSkins.skinres"); }

// Reads the first three numbers of an rgb() or rgba() value and ignores alpha. Any other form
// gives an invalid QColor, which the checks treat as a failure.
static QColor cssColour(const QString &css)
{
    static const QRegularExpression rgb(QStringLiteral("rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto m = rgb.match(css);
    return m.hasMatch() ? QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QColor();
}

// What a stored page holds: division, title, sub-heading, numbered paragraphs, a link, a division line.
static QByteArray storedPage()
{
    using namespace PageRenderer;
    // Segment ids under the uid dn1 give the page a division, a title, a heading and numbered
    // lines. The link inside the last one provides an a element to measure.
    const BilaraText text{"dn1", {{"dn1:0.1", "Dīgha Nikāya 1 "}, {"dn1:0.2", "Brahmajālasutta "},
                                  {"dn1:1.0", "1. Paribbājakakathā "}, {"dn1:1.1.1", "Evaṁ me sutaṁ— "},
                                  {"dn1:1.1.2", "<a href='#dn1:1.0'>ekaṁ samayaṁ</a> bhagavā. "}}};
    // The hr is appended so that the division line's border colour is measured too.
    return Document("Brahmajālasutta", BilaraBody({text}, "Brahmajālasutta", false) + "<hr />\n");
}

class TestPageContrast : public QObject
{
    Q_OBJECT
    std::unique_ptr<TInterfaceDM> dm;
    std::unique_ptr<THtmlView> view;

    // A fresh TInterfaceDM plus a reset of the style sheet and palette keep one case's skin from
    // colouring the next. An empty name leaves the platform look.
    void applySkin(const QString &skin)
    {
        dm = std::make_unique<TInterfaceDM>();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
        if (!skin.isEmpty()) {
            QVERIFY(dm->LoadUserSkin(shippedSkins(), skin));
            dm->ApplyUserSkin();
        }
    }

    // Loads the page and returns, per selector, the computed colour (with a
    // pseudo-element after "|") and the body's background.
    QJsonObject computed(const QString &hostCss, const QByteArray &page, const QStringList &selectors)
    {
        // The host style sheet is set before loading so that the computed colours include it.
        view->setHostStyleSheet(hostCss);
        QSignalSpy done(view.get(), &THtmlView::documentComplete);
        view->loadHtml(page);
        if (!done.wait(20000))
            return {};
        // A selector may carry a pseudo-element after '|', read with getComputedStyle(e, pseudo).
        // For hr the top border colour is read instead of color, and a missing element gives an
        // empty string. The body's background is returned under 'bg'.
        const QString script = QStringLiteral(
            "(function (sels) { var out = {bg: getComputedStyle(document.body).backgroundColor};"
            " sels.forEach(function (s) { var p = s.split('|'); var e = document.querySelector(p[0]);"
            "  out[s] = e ? (p[1] ? getComputedStyle(e, p[1]).color : (p[0] === 'hr' ? getComputedStyle(e).borderTopColor"
            "  : getComputedStyle(e).color)) : ''; });"
            " return JSON.stringify(out); })(%1)")
                                   .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(selectors)).toJson(QJsonDocument::Compact)));
        QString result;
        QEventLoop loop;
        // The local loop waits for the script's callback. The 10-second timer ends the wait if no
        // callback arrives, leaving an empty result instead of a hang.
        view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            result = v.toString();
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        // An empty or unparsable result gives an empty object, so the colour checks that follow
        // fail.
        return QJsonDocument::fromJson(result.toUtf8()).object();
    }

private slots:
    // One 800 by 600 view is reused by every case.
    void initTestCase() { view = std::make_unique<THtmlView>(); view->resize(800, 600); }
    void cleanupTestCase() { view.reset(); dm.reset(); }

    void readerPage_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<quint32>("bgColor");
        // Each row pairs a skin (empty for the platform look) with a page colour value, passed
        // unchanged to ColorToHTML and ReaderStyleSheet.
        QTest::newRow("platform look, system colour") << "" << 0xFF000005u;
        QTest::newRow("light skin, ivory") << "Morning Sky" << 0x00F0FFFFu;
        for (const char *dark : {"Night", "Charcoal", "Midnight"})
            QTest::newRow(dark) << dark << 0xFF000005u;
        QTest::newRow("dark page colour") << "Morning Sky" << 0x00202020u;
        QTest::newRow("navy page colour") << "" << 0x00800000u;
        QTest::newRow("maroon page colour") << "Night" << 0x00000080u;
    }

    void readerPage()
    {
        QFETCH(QString, skin);
        QFETCH(quint32, bgColor);
        applySkin(skin);
        const QString bg = ColorToHTML(bgColor);
        const QByteArray page = SuttaPage::ComposeSuttaPage(storedPage(), bg, "Segoe UI", 0, QString());
        const QStringList selectors{"body", "h2", "h3", "h4.division", "a", "p[data-n]|::before", "hr"};
        const QJsonObject c = computed(SuttaPage::ReaderStyleSheet(bgColor), page, selectors);
        // Contrast is measured against the page's computed background, which must equal the
        // requested colour.
        const QColor background = cssColour(c.value("bg").toString());
        QCOMPARE(background, QColor(bg));
        for (const QString &s : selectors) {
            const QColor fg = cssColour(c.value(s).toString());
            QVERIFY2(fg.isValid(), qPrintable(s));
            QVERIFY2(Contrast::Ratio(fg, background) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(s, fg.name(), background.name())));
        }
        // On the page's own ivory, the designed colours stay as they are.
        if (bgColor == 0x00F0FFFFu)
            QCOMPARE(cssColour(c.value("h2").toString()), QColor(0x80, 0, 0));
    }

    // Uses the same skins and page colours as the reader page.
    void noticePage_data() { readerPage_data(); }

    void noticePage()
    {
        QFETCH(QString, skin);
        QFETCH(quint32, bgColor);
        applySkin(skin);
        // Only the font element with a colour attribute is measured, against the body's
        // background.
        const QJsonObject c = computed(SuttaPage::ReaderStyleSheet(bgColor), SuttaPage::NoticePage("Kinh Trường Bộ"),
                                       {"font[color]"});
        const QColor fg = cssColour(c.value("font[color]").toString()), bg = cssColour(c.value("bg").toString());
        QVERIFY2(Contrast::Ratio(fg, bg) >= 4.5, qPrintable(fg.name() + " on " + bg.name()));
    }

    void otherTranslation_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<quint32>("bgColor");
        QTest::newRow("platform look") << "" << 0xFF000005u;
        for (const char *dark : {"Night", "Charcoal", "Midnight"})
            QTest::newRow(dark) << dark << 0xFF000005u;
        QTest::newRow("dark page colour") << "Night" << 0x00202020u;
    }

    // The alternative translation keeps its own ivory page with dark text.
    void otherTranslation()
    {
        QFETCH(QString, skin);
        QFETCH(quint32, bgColor);
        applySkin(skin);
        const QByteArray stored = PageRenderer::Document(
            "Phẩm Song Yếu", PageRenderer::MarkdownBody("# I. Phẩm Song Yếu\n\n**1.** Tâm dẫn đầu các pháp.\n\n[chú thích](#n1)\n"));
        const QJsonObject c = computed(SuttaPage::OtherStyleSheet(bgColor, stored),
                                       SuttaPage::ComposeOtherPage(stored, "Segoe UI", 0), {"body", "h1", "a"});
        const QColor bg = cssColour(c.value("bg").toString());
        // Whatever the skin or page colour, this page keeps its own background. Its body text
        // stays dark, with relative luminance under 0.2.
        QCOMPARE(bg, QColor(0xff, 0xff, 0xf0));
        const QColor text = cssColour(c.value("body").toString());
        QVERIFY2(Contrast::Luminance(text) < 0.2, qPrintable(text.name()));
        for (const char *s : {"body", "h1", "a"}) {
            const QColor fg = cssColour(c.value(s).toString());
            QVERIFY2(Contrast::Ratio(fg, bg) >= 4.5, qPrintable(QString(s) + ": " + fg.name()));
        }
    }

    void treeRows_data()
    {
        QTest::addColumn<QString>("skin");
        for (const char *skin : {"", "Morning Sky", "Night", "Charcoal", "Midnight", "Twilight"})
            QTest::newRow(*skin ? skin : "platform look") << QString(skin);
    }

    // Rows of suttas with another translation, selected or not.
    void treeRows()
    {
        QFETCH(QString, skin);
        applySkin(skin);
        // Probe only makes initStyleOption public so the test can read the palette the delegate
        // fills in.
        struct Probe : TSuttaTreeDelegate
        {
            using TSuttaTreeDelegate::TSuttaTreeDelegate;
            using TSuttaTreeDelegate::initStyleOption;
        };
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), "Phẩm Song Yếu");
        // Setting HasOtherRole to 1 marks the row as having another translation, the case the
        // delegate colours.
        model.setData(model.index(0, 0), 1, TSuttaTreeModel::HasOtherRole);
        QTreeView tree;
        Probe delegate;
        QStyleOptionViewItem option;
        // The option starts from the tree's state and palette, as a view would pass it to the
        // delegate.
        option.initFrom(&tree);
        option.palette = tree.palette();
        delegate.initStyleOption(&option, model.index(0, 0));
        const QPalette &p = option.palette;
        QVERIFY2(Contrast::Ratio(p.color(QPalette::Text), p.color(QPalette::Base)) >= 4.5,
                 qPrintable(p.color(QPalette::Text).name() + " on " + p.color(QPalette::Base).name()));
        QVERIFY2(Contrast::Ratio(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 4.5,
                 qPrintable(p.color(QPalette::HighlightedText).name() + " on " + p.color(QPalette::Highlight).name()));
        // On the platform look the delegate's maroon text is expected to be kept, since it already
        // reads well.
        if (skin.isEmpty())
            QCOMPARE(p.color(QPalette::Text), QColor(128, 0, 0)); // maroon where it reads
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // The Fusion style gives the platform look the same palette wherever the test runs.
    QApplication::setStyle("Fusion");
    TestPageContrast t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PageContrast.moc"
