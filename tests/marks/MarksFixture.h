#pragma once
#include <QList>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Helpers of the personal-marks tests.
namespace MarksFixture {

// Adds a SUTTA_LIST row.
bool AddSutta(QSqlDatabase &db, int tvk, int tvc, const QString &vie, const QString &pal, const QVariant &eng,
              int favourite = 0);
// Adds a passage row with the given id.
bool AddPassage(QSqlDatabase &db, int id, int tvk, int tvc, const QString &title = QString(),
                const QString &keywords = QString(), int priority = 3, const QByteArray &text = QByteArray());
QList<int> PassageIds(QSqlDatabase &db);
// One column of a passage, read straight from the database.
QVariant PassageValue(QSqlDatabase &db, int id, const char *column);
int Count(QSqlDatabase &db, const char *table);

// Answers the next message box that opens (within timeoutMs) with button;
// its text goes to *text when given. Call before the code that shows it.
void AnswerNextBox(QMessageBox::StandardButton button, QString *text = nullptr, int timeoutMs = 10000);

} // namespace MarksFixture

#include <memory>

class TestHome;
class TfrmMain;
class THtmlView;
class QSignalSpy;
struct TDataModules;

// A program folder with the sample databases and English.lng, the modules
// and the main window showing DN sutta 1 in Vietnamese.
class MainFixture
{
public:
    MainFixture();
    ~MainFixture();
    // False (with a reason in qWarning) when the sample import is missing.
    bool Start();
    void Stop();
    // Waits for the next page of the main view; false on timeout or failure.
    bool WaitPage(int timeoutMs = 20000);
    int PagesSeen() const;
    // Runs a script in the view's isolated world and waits for its result.
    static QVariant Js(THtmlView *view, const QString &script);
    // Selects the text of paragraphs from..from+count-1 (0-based <p> elements) of the main view.
    bool SelectParagraphs(int from, int count);
    QSqlDatabase &Db();

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TDataModules> modules;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<QSignalSpy> pages;
};
