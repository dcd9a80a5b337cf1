// The other-translation page stays readable on every skin: a stored page that
// paints its own background keeps the engine's dark default text; only a page
// on the system background takes the skin's text colour with it.
#include "common/HtmlView.h"
#include "reading/OtherTranslation.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QtTest>

class TestOtherTranslationColours : public QObject
{
    Q_OBJECT
private slots:
    void textColourFollowsTheBackground_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("skinText");
        QTest::newRow("own background") << QByteArray("<style>body { background-color: #FFFFF0; }</style><p>a</p>")
                                        << false;
        QTest::newRow("system background") << QByteArray("<p>a</p>") << true;
    }

    void textColourFollowsTheBackground()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, skinText);
        TfrmOtherTranslation w(nullptr);
        w.vOtherContent = page;
        w.show();
        const QString css = w.ebOtherContent->hostStyleSheet();
        QVERIFY(css.contains("background-color"));
        QCOMPARE(css.contains(QRegularExpression("[{;\\s]color:")), skinText);
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    TestOtherTranslationColours t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_OtherTranslationColours.moc"
