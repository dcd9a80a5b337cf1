#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private program folder (TEVAKA_HOME) and settings folder (XDG_CONFIG_HOME)
// for one test process, so tests never touch the user's files or each other's.
class TestHome
{
public:
    TestHome();
    QString appDir() const;     // with a trailing "/"
    QString configDir() const;  // XDG_CONFIG_HOME
    // Copies the databases imported from the sample corpus into appDir().
    // Returns false when the sample import has not run.
    bool copySampleDatabases(bool content = true, bool client = true, bool dictionary = true) const;
    // Writes a file of arbitrary bytes into appDir().
    void writeFile(const QString &name, const QByteArray &bytes) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Sets the environment every test process needs before QApplication exists
// (web engine sandbox as root, runtime folder, Firebird lock folder).
void prepareTestEnvironment();

QString sampleCorpusDir();
QString sampleDatabaseDir();

class QWidget;

// True when text holds a Vietnamese letter (ă â đ ê ô ơ ư, any capital, and
// every tone-marked vowel), precomposed or typed as base + marks that compose
// to one. Combining marks alone do not count: Pāli letters carry them too.
bool hasVietnameseLetter(const QString &text);

// Every text a reader can see in root and its children that holds a Vietnamese
// letter: window titles, labels, buttons, actions (menus, tool bars, context
// menus and their submenus at any depth, tool-button menus), tooltips,
// placeholders, tab and column headers, group boxes, combo items, spin-box
// prefixes and suffixes. Menus fill some items only when they open: show
// them (or emit aboutToShow) first. Each entry names its object, so a failure says where the text is.
// Texts in `exempt` (exact matches) are skipped.
QStringList vietnameseTextsIn(QWidget *root, const QStringList &exempt = {});

class QProcess;

// Starts the built program (its environment as set on `program`) and waits
// until it listens for later starts of its program folder (vAppPath), which
// is when its signal handlers are in place. False when it never does.
bool startProgramAndWait(QProcess &program, int timeoutMs = 30000);

class THtmlView;
class QVariant;

// Runs script in the program's script world of view's page and waits (at most
// 10 s, processing events) for its result; an invalid QVariant on time-out.
QVariant runScript(THtmlView *view, const QString &script);
