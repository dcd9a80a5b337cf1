// Icons come from the breeze theme that suits the skin, switch with the skin,
// and tell the commands apart; every window shows the program's icon.
#include "app/About.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "look/DMInterface.h"
#include "look/IconTheme.h"
#include "reading/OtherTranslation.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

// Shares one TestHome and one set of data modules across all tests, built once in initTestCase.
class TestIconTheme : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        InitAppPath();
        // The sample databases and the skin resource file are copied into the application folder
        // before the modules are created.
        QVERIFY(home->copySampleDatabases());
        QVERIFY(QFile::copy(QStringLiteral(TEVAKA_SOURCE_DIR "/look/resources/AllSkins.skinres"),
                            vAppPath + "AllSkins.skinres"));
        modules = std::make_unique<TDataModules>();
        QVERIFY(modules->Create());
    }

    // Only the modules are released here; home lives until the test object is destroyed.
    void cleanupTestCase() { modules.reset(); }

    void programIconEverywhere()
    {
        QVERIFY(!QApplication::windowIcon().isNull());
        TfrmMain main;
        TfrmGioithieu about(&main);
        TfrmOtherTranslation other(&main);
        for (QWidget *w : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&about),
                           static_cast<QWidget *>(&other)})
            QCOMPARE(w->windowIcon().pixmap(32).toImage(), QApplication::windowIcon().pixmap(32).toImage());
        const QImage shown = about.imgTevaka->pixmap().toImage();
        // Both sides are converted to ARGB32 so that the comparison looks only at pixels.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // Each command of the reader's toolbar has its own theme icon, found and
    // drawable (SVG), and no two of them look alike.
    void commandsToldApart()
    {
        TfrmMain main;
        QToolButton *buttons[] = {main.btnFindDialog, main.btnCopy, main.btnSelectAll, main.btnPrint,
                                  main.btnPrintPreview, main.btnSave, main.btnZoomIn, main.btnZoomOut,
                                  main.btnMarginWidth};
        QSet<QString> names;
        for (QToolButton *b : buttons) {
            const QIcon icon = b->icon();
            // The object name is shown on failure to tell which button had no themed icon.
            QVERIFY2(!icon.name().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(QIcon::hasThemeIcon(icon.name()), qPrintable(icon.name()));
            QVERIFY2(!icon.pixmap(22).isNull(), qPrintable(icon.name()));
            names << icon.name();
        }
        // Nine buttons must give nine distinct names; any shared icon shrinks the set.
        QCOMPARE(names.size(), int(std::size(buttons)));
        TfrmOtherTranslation other(&main);
        // The other-translation window uses the same print icon as the main window, kept apart
        // from its save icon.
        QCOMPARE(other.acPrint->icon().name(), main.acPrint->icon().name());
        QVERIFY(other.acPrint->icon().name() != other.acSave->icon().name());
    }

    void themeFollowsTheSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("theme");
        // Two light and two dark skins, in an order that switches the theme back and forth.
        QTest::newRow("light") << "Morning Sky" << IconTheme::Light;
        QTest::newRow("dark") << "Night" << IconTheme::Dark;
        QTest::newRow("dark, another") << "Midnight" << IconTheme::Dark;
        QTest::newRow("light again") << "Sandstone" << IconTheme::Light;
    }

    void themeFollowsTheSkin()
    {
        QFETCH(QString, skin);
        QFETCH(QString, theme);
        TfrmMain main;
        // The theme changes only through the skin combo box, as the user would pick it.
        main.bcbInterface->setCurrentIndex(main.bcbInterface->findText(skin));
        QCOMPARE(main.bcbInterface->currentText(), skin);
        QCOMPARE(QIcon::themeName(), theme);
        // Icons already shown are drawn from the new theme.
        const QImage now = main.btnPrint->icon().pixmap(22).toImage();
        const QImage fromTheme =
            QIcon(QStringLiteral("/usr/share/icons/%1/actions/22/document-print.svg").arg(theme)).pixmap(22).toImage();
        QCOMPARE(now.convertToFormat(QImage::Format_ARGB32), fromTheme.convertToFormat(QImage::Format_ARGB32));
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    // Called before the QApplication is constructed.
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    // Keeps the application running when the last window of a test closes.
    app.setQuitOnLastWindowClosed(false);
    TestIconTheme t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_IconTheme.moc"
