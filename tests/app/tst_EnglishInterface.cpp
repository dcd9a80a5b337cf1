// The English interface shows no Vietnamese: every window, dialog, menu and
// message box of the program is walked with the interface set to English.
// Later windows join this walk. Qt's own dialogs speak Vietnamese only in the
// Vietnamese interface.
#include "app/About.h"
#include "app/DataModules.h"
#include "app/Main.h"
#include "app/Options.h"
#include <QPlainTextEdit>
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "look/QtTranslation.h"
#include "reading/OtherTranslation.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Texts that stay Vietnamese in every interface: the delete question, and the
// language list's own name of Vietnamese.
static const QStringList kExempt = {QString::fromUtf8("Thông báo"), QString::fromUtf8("Đồng ý xóa dữ liệu đang chọn?"),
                                    QString::fromUtf8("Tiếng Việt")};

// Opens every menu of root once, so texts set when a menu opens are there.
static void openMenus(QWidget *root)
{
    for (QMenu *m : root->findChildren<QMenu *>()) {
        m->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        m->hide();
    }
}

// The first visible message box; null when none is up.
static QMessageBox *visibleBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Walks the next message box that opens, then answers it.
static void walkNextBox(QStringList *found, QMessageBox::StandardButton answer, int tries = 100)
{
    QTimer::singleShot(20, [=] {
        if (QMessageBox *box = visibleBox()) {
            *found << vietnameseTextsIn(box, kExempt);
            *found << QStringLiteral("buttons:") + box->button(answer)->text(); // read below
            box->button(answer)->click();
        } else if (tries > 0) {
            walkNextBox(found, answer, tries - 1);
        }
    });
}

class TestEnglishInterface : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
    std::unique_ptr<TfrmMain> main;

    void setLanguage(int position)
    {
        main->bcbLanguage->setCurrentIndex(position);
        QCOMPARE(vInterfaceLang, position);
    }

private slots:
    void initTestCase()
    {
        home = std::make_unique<TestHome>();
        InitAppPath();
        QVERIFY(home->copySampleDatabases());
        for (const char *file : {"English.lng", "tevaka_qt_vi.qm"})
            QVERIFY(QFile::copy(QStringLiteral(TEVAKA_BIN_DIR "/") + file, vAppPath + file));
        modules = std::make_unique<TDataModules>();
        QVERIFY(modules->Create());
        vInterfaceLang = 1; // as read from the settings
        main = std::make_unique<TfrmMain>();
        main->show();
        QCOMPARE(vInterfaceLang, 1);
    }

    void cleanupTestCase()
    {
        main.reset();
        modules.reset();
    }

    void init() { setLanguage(1); }

    void mainWindowAndMenus()
    {
        QTRY_VERIFY(main->CurrentTVC() > 0);
        openMenus(main.get());
        const QStringList found = vietnameseTextsIn(main.get(), kExempt);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        // The walk does see Vietnamese where there is some.
        setLanguage(0);
        openMenus(main.get());
        QVERIFY(vietnameseTextsIn(main.get(), kExempt).size() > 20);
    }

    void dialogsAndWindows()
    {
        TfrmOptions options(main.get());
        options.show();
        TfrmGioithieu about(main.get());
        about.show();
        // Its caption is built from the sutta's Vietnamese name in every interface.
        const QString caption = QString::fromUtf8("Phạm Võng - Bản dịch khác...");
        TfrmOtherTranslation *other =
            TfrmOtherTranslation::Open(main.get(), 2999, QString::fromUtf8("Phạm Võng"), "<p>x</p>");
        QVERIFY(other);
        openMenus(other);
        for (QWidget *w : {static_cast<QWidget *>(&options), static_cast<QWidget *>(&about),
                           static_cast<QWidget *>(other)}) {
            const QStringList found = vietnameseTextsIn(w, kExempt + QStringList {caption});
            QVERIFY2(found.isEmpty(), qPrintable(w->objectName() + ":\n" + found.join('\n')));
        }
        QCOMPARE(other->windowTitle(), caption);
        // The About page speaks the interface language too (names of people aside).
        QVERIFY(about.mmAbout->toPlainText().contains(QLatin1String("<html lang=\"en\">")));
        QVERIFY(about.mmAbout->toPlainText().contains(QLatin1String("Sources of the texts")));
        QCOMPARE(other->acPrint->text(), QStringLiteral("Print..."));
        // Back in Vietnamese the window's designed texts return.
        setLanguage(0);
        QCOMPARE(other->acPrint->text(), QStringLiteral("In..."));
        QCOMPARE(other->acZoomIn->text(), QString::fromUtf8("Phóng to"));
        other->close();
    }

    void messageBoxes_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("English") << 1 << "&Yes" << "&No";
        QTest::newRow("Vietnamese") << 0 << QString::fromUtf8("&Có") << QString::fromUtf8("&Không");
    }

    void messageBoxes()
    {
        QFETCH(int, lang);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        setLanguage(lang);
        // The quit question, answered No: the program goes on.
        QStringList seen;
        walkNextBox(&seen, QMessageBox::No);
        QVERIFY(!main->close());
        QTRY_VERIFY(!seen.isEmpty());
        QCOMPARE(seen.takeLast(), "buttons:" + no);
        QVERIFY2(lang == 0 || seen.isEmpty(), qPrintable(seen.join('\n')));
        QVERIFY(main->isVisible());
        // The delete question keeps its Vietnamese text; its buttons follow the interface.
        seen.clear();
        walkNextBox(&seen, QMessageBox::Yes);
        QVERIFY(ConfirmDeleteRecord());
        QCOMPARE(seen.takeLast(), "buttons:" + yes);
        QVERIFY2(lang == 0 || seen.isEmpty(), qPrintable(seen.join('\n')));
        // The database failure text.
        const QString failure = TfrmTevakaDM::FailureText(lang);
        QCOMPARE(hasVietnameseLetter(failure), lang == 0);
        QVERIFY(failure.contains("TEVAKA.FDB"));
        QVERIFY(!failure.contains("Administ"));
        QVERIFY(!failure.contains("Control Panel"));
    }

    // Qt's own dialogs: Vietnamese in the Vietnamese interface only.
    void qtDialogs_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("English") << 1;
        QTest::newRow("Vietnamese") << 0;
        QTest::newRow("English again") << 1;
    }

    void qtDialogs()
    {
        QFETCH(int, lang);
        setLanguage(lang);
        QCOMPARE(QtTranslation::Apply(lang), lang == 0);

        QFileDialog save(main.get(), QString(), QString(), "HTML (*.html)");
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        QColorDialog colour;
        colour.setOption(QColorDialog::DontUseNativeDialog);
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        QPageSetupDialog setup(&printer);
        QPrintDialog print(&printer);
        for (QDialog *d : std::initializer_list<QDialog *> {&save, &colour, &preview, &setup, &print}) {
            d->show();
            QCoreApplication::processEvents();
            const QStringList found = vietnameseTextsIn(d);
            if (lang == 1)
                QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
            else
                QVERIFY2(found.size() >= 2, d->metaObject()->className());
            d->hide();
        }
        if (lang == 0) {
            // A few texts, word for word.
            auto *saveButton = save.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
            QCOMPARE(saveButton->text(), QString::fromUtf8("Lưu"));
            QCOMPARE(colour.windowTitle(), QString::fromUtf8("Chọn màu"));
        }
    }
};

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
    THtmlView::RegisterScheme();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestEnglishInterface t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_EnglishInterface.moc"
