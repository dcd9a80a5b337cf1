/*
 * Connects the main window's dictionary actions, and Ctrl with the right button over its content
 * view, to the dictionary window. A lookup picks the direction from the sutta language, then
 * searches in the window found among the top-level widgets by name, or in a new one. LookupWord is
 * the single path for lookups: it holds the busy cursor and then emits lookedUp.
 */
#include "dictionary/DictionaryLookup.h"
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "data/DictionaryDM.h"
#include "data/dmTevaka.h"
#include "dictionary/Dictionary.h"
#include "dictionary/WordText.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

// The actions' enabled state is computed from this once, in the constructor.
bool dictionaryOk() { return frmDictionaryDM && frmDictionaryDM->vIsOKDictionary; }

// The busy cursor for one scope: reset on every way out.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TDictionaryLookup::TDictionaryLookup(TfrmMain *main) : QObject(main), m(main)
{
    setObjectName("DictionaryLookup");
    m->acDictionary->setEnabled(dictionaryOk());
    m->acGetWord->setEnabled(dictionaryOk());
    connect(m->acDictionary, &QAction::triggered, this, &TDictionaryLookup::acDictionaryExecute);
    connect(m->acGetWord, &QAction::triggered, this, &TDictionaryLookup::acGetWordExecute);
    // The view asks for its context menu on the right button's press.
    connect(m->ebContent, &THtmlView::contextMenuRequested, this, [this](const QPoint &globalPos) {
        // Maps the global position to view coordinates and handles it as a right-button press with
        // the current modifiers.
        ebContentMouseDown(Qt::RightButton, QApplication::keyboardModifiers(), m->ebContent->mapFromGlobal(globalPos));
    });
}

TfrmDictionary *TDictionaryLookup::FindDictionaryWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmDictionary"))
            continue;
        auto *window = qobject_cast<TfrmDictionary *>(w);
        if (!window)
            continue;
        // The first match is returned, after being restored from minimised.
        if (window->isMinimized())
            window->showNormal();
        return window;
    }
    return nullptr;
}

int TDictionaryLookup::LookupDirection(int languageSutta, int current)
{
    switch (languageSutta) {
    // Sutta language 0 looks up in direction 5, 1 in 6 and 2 in 1; any other value keeps the
    // current direction.
    case 0: return 5;
    case 1: return 6;
    case 2: return 1;
    default: return current;
    }
}

TfrmDictionary *TDictionaryLookup::CreateWindow()
{
    // Any value but 1 makes closeEvent store its settings under Registry::kOptionsKey.
    vAppKind = 2;
    auto *window = new TfrmDictionary(m);
    window->setObjectName("frmDictionary");
    window->show();
    return window;
}

void TDictionaryLookup::acDictionaryExecute()
{
    // An existing window is restored from minimised but not recreated.
    if (!dictionaryOk() || FindDictionaryWindow())
        return;
    CreateWindow();
}

void TDictionaryLookup::LookupWord(const QString &w)
{
    if (!dictionaryOk())
        return;
    BusyCursor busy;
    // Without frmTevakaDM language 1 is assumed, which gives direction 6.
    const int languageSutta = frmTevakaDM ? frmTevakaDM->vLanguageSutta : 1;
    vDictionary = LookupDirection(languageSutta, vDictionary);
    if (TfrmDictionary *window = FindDictionaryWindow()) {
        // The direction is set directly, not through SelectDictionary, so the box text is not
        // filed under the old direction; SearchingText may still switch within the pair.
        window->vTypeDict = vDictionary;
        window->bsiDicts->setText(window->DictionaryCaption(vDictionary, vInterfaceLang));
        window->edSearchWord->setText(w);
        window->SearchingText(w);
    } else {
        CreateWindow()->SearchingText(w);
    }
    emit lookedUp(w);
}

void TDictionaryLookup::acGetWordExecute()
{
    LookupWord(WordText::Trimmed(m->ebContent->selectedText()));
}

void TDictionaryLookup::ebContentMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                           const QPoint &viewPos)
{
    if (!(modifiers & Qt::ControlModifier) || button != Qt::RightButton || !dictionaryOk())
        return;
    // The word arrives through a callback, so the guard drops it if this object has been deleted
    // by then.
    QPointer<TDictionaryLookup> self(this);
    m->ebContent->wordAt(viewPos, [self](const QString &word) {
        if (!self)
            return;
        self->LookupWord(WordText::LowerLatin(WordText::Trimmed(word)));
    });
}
