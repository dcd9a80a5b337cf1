/*
 * Gives each test process its own program and settings folders, fills them with sample databases
 * or any bytes, and sets the environment that Qt and the web engine need before QApplication
 * exists. Further helpers list the visible texts of a widget tree that hold Vietnamese letters.
 * Others start the built program and poll its single-instance socket until it answers, or run a
 * script in a page while pumping events until the result arrives. A TestHome must exist before
 * program code reads TEVAKA_HOME or XDG_CONFIG_HOME, since its constructor is what points both at
 * the temporary folder.
 */
#include "TestSupport.h"
#include "app/SingleInstance.h"
#include "common/AppGlobals.h"

#include "common/HtmlPage.h"
#include "common/HtmlView.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <QWebEngineScript>
#include <memory>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QStandardPaths>
#include <QProcess>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <QWidget>
#include <unistd.h>

TestHome::TestHome() : m_dir(std::make_unique<QTemporaryDir>())
{
    QDir(m_dir->path()).mkpath("app");
    QDir(m_dir->path()).mkpath("config");
    qputenv("TEVAKA_HOME", appDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
}

QString TestHome::appDir() const { return m_dir->path() + "/app/"; }
QString TestHome::configDir() const { return m_dir->path() + "/config"; }

bool TestHome::copySampleDatabases(bool content, bool client, bool dictionary) const
{
    const QString src = sampleDatabaseDir() + "/";
    bool ok = true;
    auto copy = [&](bool want, const char *name) {
        if (!want)
            return;
        // QFile::copy refuses to overwrite, so a file left by an earlier call is removed first.
        QFile::remove(appDir() + name);
        // The copy runs before the &&, so every wanted file is still tried after a failure; ok
        // stays false once any copy fails.
        ok = QFile::copy(src + name, appDir() + name) && ok;
        // Owner read and write let the tests open the copy for writing, whatever permissions the
        // source file had.
        QFile(appDir() + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };
    copy(content, "TEVAKA.FDB");
    copy(client, "TEVAKACLIENT.FDB");
    copy(dictionary, "PALIDICT.FDB");
    return ok;
}

// Any existing file of that name is replaced; when the open fails, nothing is written and no error
// is reported.
void TestHome::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(appDir() + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Each setting except the sandbox one is made only when missing, so a platform or runtime folder
// the caller chose wins.
void prepareTestEnvironment()
{
    // The web engine's sandbox will not run as root, so it is turned off for that case only.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // One folder per user id, so users sharing the temporary folder do not collide; owner-only
        // permissions are what Qt expects of a runtime folder.
        const QString run = QDir::tempPath() + "/tevaka-test-runtime-" + QString::number(getuid());
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    }
}

QString sampleCorpusDir() { return QStringLiteral(TEVAKA_SOURCE_DIR "/sample/corpus"); }
QString sampleDatabaseDir() { return QStringLiteral(TEVAKA_SAMPLE_DB_DIR); }

bool hasVietnameseLetter(const QString &text)
{
    // Decomposed, a Vietnamese letter is a Latin base with one of these marks
    // (breve, circumflex, horn, grave, acute, tilde, hook above, dot below).
    // Pāli uses macron, dot below, dot above and tilde too, so only the
    // precomposed code points of Latin Extended Additional and the Vietnamese
    // letters of Latin-1/Extended-A count, as the reader would type them.
    static const QString letters = QString::fromUtf8(
        "ăâđêôơưĂÂĐÊÔƠƯ"
        "àáảãạằắẳẵặầấẩẫậèéẻẽẹềếểễệìíỉĩịòóỏõọồốổỗộờớởỡợùúủũụừứửữựỳýỷỹỵ"
        "ÀÁẢÃẠẰẮẲẴẶẦẤẨẪẬÈÉẺẼẸỀẾỂỄỆÌÍỈĨỊÒÓỎÕỌỒỐỔỖỘỜỚỞỠỢÙÚỦŨỤỪỨỬỮỰỲÝỶỸỴ");
    // ñ, ā, ī, ū, ṭ, ḍ, ṇ, ḷ, ṃ, ṁ are Pāli and deliberately absent; ĩ and ũ
    // are Vietnamese only.
    // Composed first, so a Vietnamese letter typed as base + marks counts too;
    // composing leaves Pāli letters outside the list.
    for (const QChar c : text.normalized(QString::NormalizationForm_C))
        if (letters.contains(c))
            return true;
    return false;
}

// Each hit becomes one line shaped like "name (ClassName what): text". An object with no
// objectName shows an empty name before the parenthesis.
QStringList vietnameseTextsIn(QWidget *root, const QStringList &exempt)
{
    QStringList found;
    auto check = [&](const QObject *o, const QString &what, const QString &text) {
        if (!text.isEmpty() && !exempt.contains(text) && hasVietnameseLetter(text))
            found << QStringLiteral("%1 (%2 %3): %4")
                         .arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()), what, text);
    };
    // Menus at any depth, each once (menus are often reached several ways).
    QSet<const QMenu *> menusSeen;
    // The seen set stops repeated reports of a menu, and stops endless recursion when submenus
    // lead back to a menu already visited.
    std::function<void(const QMenu *)> checkMenu = [&](const QMenu *menu) {
        if (menusSeen.contains(menu))
            return;
        menusSeen.insert(menu);
        check(menu, "title", menu->title());
        for (QAction *a : menu->actions()) {
            check(a, "menu item", a->text());
            if (a->menu())
                checkMenu(a->menu());
        }
    };
    // findChildren searches every descendant but not root itself, so root is added by hand.
    QList<QWidget *> widgets {root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->isWindow())
            check(w, "title", w->windowTitle());
        check(w, "tooltip", w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            check(l, "text", l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(b, "text", b->text());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            check(e, "placeholder", e->placeholderText());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            check(g, "title", g->title());
        if (auto *m = qobject_cast<QMenu *>(w))
            check(m, "title", m->title());
        if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                check(t, "tab", t->tabText(i));
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                check(c, "item", c->itemText(i));
        if (auto *h = qobject_cast<QHeaderView *>(w)) {
            if (QAbstractItemModel *m = h->model())
                for (int i = 0; i < m->columnCount(); ++i)
                    check(h, "column", m->headerData(i, h->orientation()).toString());
        }
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            check(s, "special value", s->specialValueText());
        if (auto *s = qobject_cast<QSpinBox *>(w)) {
            check(s, "prefix", s->prefix());
            check(s, "suffix", s->suffix());
        }
        if (auto *b = qobject_cast<QToolButton *>(w); b && b->menu())
            checkMenu(b->menu()); // a button's menu may have no parent
        for (QAction *a : w->actions()) {
            check(a, "action", a->text());
            check(a, "action tooltip", a->toolTip());
            if (a->menu())
                checkMenu(a->menu());
        }
    }
    return found;
}

// Success means the program accepted a connection on its single-instance name before the deadline.
// It is false when the program fails to start, exits, or never listens.
bool startProgramAndWait(QProcess &program, int timeoutMs)
{
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TEVAKA_BIN_DIR "/tevaka"));
    if (!program.waitForStarted())
        return false;
    // vAppPath in this process must name the same folder the program uses, or the names differ and
    // the wait runs to the deadline.
    const QString name = TSingleInstance::ServerName(vAppPath);
    QDeadlineTimer deadline(timeoutMs);
    // Each pass waits up to 200 ms for a connection, then sleeps 100 ms. A program that exits ends
    // the loop at once instead of at the deadline.
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QLocalSocket s;
        s.connectToServer(name);
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QVariant runScript(THtmlView *view, const QString &script)
{
    // The state is shared so it outlives this call: after a time-out the callback may still run,
    // and it must not write into a finished stack frame.
    auto state = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [state](const QVariant &v) {
        state->first = true;
        state->second = v;
    });
    QElapsedTimer t;
    t.start();
    // qWait processes events, which is how the result callback is delivered on this thread; 10000
    // ms caps the wait.
    while (!state->first && t.elapsed() < 10000)
        QTest::qWait(5);
    return state->second;
}
