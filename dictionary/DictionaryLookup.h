#pragma once
#include <QObject>
#include <QPoint>

class TfrmDictionary;
class TfrmMain;

// The ways from the reader into the dictionary window: the dictionary
// command, "look up the selection" in the reading view's menu, and Ctrl with
// the right button on a word of the page. Both lookups pick the dictionary of
// the reading language and reuse the window when it is open.
class TDictionaryLookup : public QObject
{
    Q_OBJECT
public:
    explicit TDictionaryLookup(TfrmMain *main);

    // The open dictionary window (restored when minimised), or null.
    static TfrmDictionary *FindDictionaryWindow();
    // The direction of a lookup from a page in languageSutta; other languages keep current.
    static int LookupDirection(int languageSutta, int current);

    void acDictionaryExecute();
    void acGetWordExecute();
    // A button press in the reading view (view coordinates).
    void ebContentMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &viewPos);
    // Looks w up in the direction of the reading language.
    void LookupWord(const QString &w);

signals:
    // A lookup ended (the window shows w's headwords).
    void lookedUp(const QString &w);

private:
    TfrmDictionary *CreateWindow();
    TfrmMain *m;
};
