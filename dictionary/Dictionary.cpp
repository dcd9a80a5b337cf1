/*
 * Runs the dictionary window: a search box over the headword list of the current direction, with
 * the current headword's entry shown as HTML beside them. The direction code vTypeDict (1 to 8)
 * picks the dictionary to query. SelectDictionary files the box text under the old direction
 * before it switches to the new one. Typing starts a 20 ms tick, and once 200 ms have passed the
 * list is reopened from the box text and the entry is read and formatted into vHTMLString.
 * FormCreate (run by the constructor) must come before the first show, because FormShow clears
 * vIsInit. Until then, and while m_moving is set, moving the list's current row does not show an
 * entry.
 */
#include "dictionary/Dictionary.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "common/TextFold.h"
#include "data/DictionaryDM.h"
#include "data/dmTevaka.h"
#include "dictionary/EntryFormatter.h"
#include "dictionary/WordListModel.h"
#include "dictionary/WordText.h"
#include "look/FontStyle.h"
#include "look/LanguageController.h"
#include "look/LanguageManager.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// The reading page's base size (the stored pages' body size), used for entries too.
constexpr int kEntryPointSize = 12;
// Page Up and Page Down move the list by this many headwords.
constexpr int kPageRows = 24;

// The captions of one direction in Vietnamese and English, plus the multi button's caption in each
// language; a null multi caption leaves that button's text as it was.
struct Direction
{
    const char *vie, *eng, *multiVie, *multiEng;
};
// Indexed by direction code; entry 0 is a placeholder, and DictionaryCaption only indexes codes 1
// to 8.
const Direction kDirections[9] = {
    {"", "", nullptr, nullptr},
    {"Anh-Việt", "English-Vietnamese", "+ Pāli", "+ Pāli"},
    {"Việt-Anh", "Vietnamese-English", "+ Pāli", "+ Pāli"},
    {"Pháp-Việt", "French-Vietnamese", nullptr, nullptr},
    {"Việt-Pháp", "Vietnamese-French", nullptr, nullptr},
    {"Pāli-Việt", "Pāli-Vietnamese", "+ Anh", "+ English"},
    {"Việt-Pāli", "Vietnamese-Pāli", "+ Anh", "+ English"},
    {"Anh-Pāli", "English-Pāli", "+ Việt", "+ Vietnamese"},
    {"Pāli-Anh", "Pāli-English", "+ Việt", "+ Vietnamese"},
};

// The directions that have a menu action; 3 and 4 have captions but no action, and FormCreate only
// opens a stored direction that passes this test.
bool isOffered(int code) { return code == 1 || code == 2 || (code >= 5 && code <= 8); }

// The first character (a whole code point) upper-cased, the rest unchanged.
QString upperFirst(const QString &s)
{
    if (s.isEmpty())
        return s;
    // A high surrogate with a unit after it counts as one code point, so the pair is upper-cased
    // together, e.g. a 2-unit letter outside the BMP.
    const int len = s.at(0).isHighSurrogate() && s.size() > 1 ? 2 : 1;
    return s.left(len).toUpper() + s.mid(len);
}

TSettingsRecord &settings()
{
    static TSettingsRecord defaults;
    // With no frmTevakaDM, a function-local default record answers, so reads such as vBgColor
    // still work before the data module exists.
    return frmTevakaDM ? static_cast<TSettingsRecord &>(*frmTevakaDM) : defaults;
}

// The headword list; says so when it has none.
class TWordsView : public QListView
{
public:
    using QListView::QListView;
    // Replaced in FormCreate and on each language switch, depending on vInterfaceLang.
    QString emptyText = QString::fromUtf8("Không có từ nào !");

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QListView::paintEvent(event);
        // The note is drawn only over an empty list or one without a model, after the normal paint
        // so that nothing covers it.
        if (model() && model()->rowCount() > 0)
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        // Inset 4 px at the sides and 8 px from the top, centred and wrapped.
        p.drawText(viewport()->rect().adjusted(4, 8, -4, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   emptyText);
    }
};

} // namespace

TfrmDictionary::TfrmDictionary(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName("frmDictionary");
    // The object is deleted after closing, so a later FindDictionaryWindow finds nothing and a new
    // window is built.
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

TfrmDictionary::~TfrmDictionary()
{
    TimerDelta->stop();
}

void TfrmDictionary::CreateLayout()
{
    setWindowTitle(QString::fromUtf8("Từ điển"));
    setFont(QFont("Segoe UI", 10));
    resize(734, 462);
    // Centres on the owner's screen when there is an owner, otherwise on the window's own screen.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen())
        move(screen->availableGeometry().center() - rect().center());

    auto action = [this](const char *name, const char *caption, const char *icon = nullptr) {
        auto *a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (icon)
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        return a;
    };
    acEVShow = action("acEVShow", "Anh - Việt");
    acVEShow = action("acVEShow", "Việt - Anh");
    acPaliViet = action("acPaliViet", "Pali - Việt");
    acVietPali = action("acVietPali", "Việt - Pali");
    acEngPali = action("acEngPali", "Anh - Pali");
    acPaliEng = action("acPaliEng", "Pali - Anh");
    acCopy = action("acCopy", "Sao chép", "edit-copy");
    acCopy->setShortcut(QKeySequence::Copy);
    // Ctrl+C only fires while focus is in this window or a child; the actions are added to the
    // window itself at the end of CreateLayout.
    acCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    acSelectAll = action("acSelectAll", "Chọn tất cả", "edit-select-all");
    acGotoWord = action("acGotoWord", "Tìm từ đã chọn", "edit-find");

    barDictionary = new QToolBar(this);
    barDictionary->setObjectName("barDictionary");
    barDictionary->setMovable(false);
    barDictionary->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barDictionary->setIconSize(QSize(16, 16));

    ppDicts = new QMenu(this);
    ppDicts->setObjectName("ppDicts");
    ppDicts->addActions({acEVShow, acVEShow});
    ppDicts->addSeparator();
    ppDicts->addActions({acPaliViet, acVietPali});
    ppDicts->addSeparator();
    ppDicts->addActions({acEngPali, acPaliEng});
    bsiDicts = new QToolButton(barDictionary);
    bsiDicts->setObjectName("bsiDicts");
    bsiDicts->setIcon(QIcon::fromTheme("accessories-dictionary"));
    bsiDicts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bsiDicts->setPopupMode(QToolButton::InstantPopup);
    bsiDicts->setMenu(ppDicts);
    bsiDicts->setMinimumWidth(150);
    barDictionary->addWidget(bsiDicts);
    barDictionary->addSeparator();
    bMultiDictionary = new QToolButton(barDictionary);
    bMultiDictionary->setObjectName("bMultiDictionary");
    bMultiDictionary->setText(QString::fromUtf8("Đa ngôn ngữ"));
    bMultiDictionary->setToolTip(QString::fromUtf8("Hiển thị nội dung bằng nhiều ngôn ngữ"));
    bMultiDictionary->setIcon(QIcon::fromTheme("languages"));
    bMultiDictionary->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bMultiDictionary->setCheckable(true);
    barDictionary->addWidget(bMultiDictionary);
    barDictionary->addSeparator();
    barDictionary->addAction(acCopy);
    barDictionary->addAction(acSelectAll);
    barDictionary->addSeparator();
    barDictionary->addAction(acGotoWord);
    // Each tool button takes the action's name with "ac" replaced by "b", e.g. acCopy becomes
    // bCopy.
    for (QAction *a : {acCopy, acSelectAll, acGotoWord})
        barDictionary->widgetForAction(a)->setObjectName("b" + a->objectName().mid(2));

    splDictionary = new QSplitter(Qt::Horizontal, this);
    splDictionary->setObjectName("splDictionary");
    splDictionary->setHandleWidth(2);
    splDictionary->setChildrenCollapsible(false);
    pnlWords = new QWidget(splDictionary);
    pnlWords->setObjectName("pnlWords");
    auto *left = new QVBoxLayout(pnlWords);
    left->setContentsMargins(2, 2, 0, 2);
    left->setSpacing(2);
    edSearchWord = new QLineEdit(pnlWords);
    edSearchWord->setObjectName("edSearchWord");
    QFont boxFont("Segoe UI");
    boxFont.setPixelSize(15);
    edSearchWord->setFont(boxFont);
    edSearchWord->setClearButtonEnabled(true);
    left->addWidget(edSearchWord);
    auto *words = new TWordsView(pnlWords);
    gWords = words;
    gWords->setObjectName("gWords");
    gWords->setUniformItemSizes(true);
    gWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gWords->setFrameShape(QFrame::StyledPanel);
    qryWords = new TWordListModel(this);
    qryWords->setObjectName("qryWords");
    gWords->setModel(qryWords);
    left->addWidget(gWords, 1);
    ebContentWord = new THtmlView(splDictionary);
    ebContentWord->setObjectName("ebContentWord");
    splDictionary->addWidget(pnlWords);
    splDictionary->addWidget(ebContentWord);
    splDictionary->setStretchFactor(1, 1);
    // The initial split adds up to the window's 734 px width; the stretch factor gives any extra
    // width to the entry view.
    splDictionary->setSizes({200, 534});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barDictionary);
    layout->addWidget(splDictionary, 1);

    ppContentWord = new QMenu(this);
    ppContentWord->setObjectName("ppContentWord");
    ppContentWord->addAction(acGotoWord);
    ppContentWord->addSeparator();
    ppContentWord->addActions({acCopy, acSelectAll});

    TimerDelta = new QTimer(this);
    TimerDelta->setObjectName("TimerDelta");
    // One tick every 20 ms; TimerDeltaTimer counts elapsed milliseconds in vDeltaT.
    TimerDelta->setInterval(20);
    addActions({acCopy, acSelectAll});
}

void TfrmDictionary::FormCreate()
{
    CreateLayout();
    lcDictionary = new TLanguageController(this);
    static_cast<TWordsView *>(gWords)->emptyText =
        vInterfaceLang == 1 ? QStringLiteral("No words !") : QString::fromUtf8("Không có từ nào !");
    bsiDicts->setText(vInterfaceLang == 1 ? QStringLiteral("Dictionary") : QString::fromUtf8("Từ điển"));

    const std::pair<QAction *, int> directions[] = {{acEVShow, 1}, {acVEShow, 2}, {acPaliViet, 5},
                                                    {acVietPali, 6}, {acEngPali, 7}, {acPaliEng, 8}};
    for (auto [a, code] : directions)
        connect(a, &QAction::triggered, this, [this, code = code] { DirectionExecute(code); });
    connect(bMultiDictionary, &QToolButton::clicked, this, &TfrmDictionary::bMultiDictionaryClick);
    connect(acCopy, &QAction::triggered, ebContentWord, &THtmlView::copy);
    connect(acSelectAll, &QAction::triggered, ebContentWord, &THtmlView::selectAll);
    connect(acGotoWord, &QAction::triggered, this, [this] { SearchingText(ebContentWord->selectedText()); });
    // Both the view's signal and the menu's opening refresh the copy and go-to actions.
    connect(ebContentWord->engineView(), &QWebEngineView::selectionChanged, this, &TfrmDictionary::acCopyUpdate);
    connect(ppContentWord, &QMenu::aboutToShow, this, &TfrmDictionary::acCopyUpdate);
    // The view does not report every change of its selection (not without focus): look now and then too.
    auto *selectionPoll = new QTimer(this);
    selectionPoll->setInterval(250);
    connect(selectionPoll, &QTimer::timeout, this, &TfrmDictionary::acCopyUpdate);
    selectionPoll->start();
    connect(ebContentWord, &THtmlView::contextMenuRequested, this, [this](const QPoint &at) { ppContentWord->popup(at); });
    // Direct, so the handler sets cancel while the emitter still holds the bool; a queued call
    // would run after the reference is gone.
    connect(ebContentWord, &THtmlView::beforeNavigate, this, &TfrmDictionary::ebContentWordBeforeNavigate,
            Qt::DirectConnection);
    connect(ebContentWord, &THtmlView::documentComplete, this, &TfrmDictionary::entryComplete);
    connect(TimerDelta, &QTimer::timeout, this, &TfrmDictionary::TimerDeltaTimer);
    // The filter sees key presses before the box does, so the arrow and page keys move the list
    // instead of the cursor.
    edSearchWord->installEventFilter(this);
    // Editing that comes without a key press of its own (an input method, a paste) waits too.
    connect(edSearchWord, &QLineEdit::textEdited, this, &TfrmDictionary::StartDelay);
    connect(gWords->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Skipped during setup and while LoadList moves the row itself; LoadWords then shows the
        // entry once on its own.
        if (!vIsInit && !m_moving)
            ShowWordContent();
    });
    // Run-time captions follow the interface language once it has switched.
    connect(&LangManager(), &TLanguageManager::languageChanged, this, [this] {
        // Deferred to the event loop so the captions are built after the switch, from the new
        // vInterfaceLang.
        QTimer::singleShot(0, this, [this] {
            static_cast<TWordsView *>(gWords)->emptyText =
                vInterfaceLang == 1 ? QStringLiteral("No words !") : QString::fromUtf8("Không có từ nào !");
            // A direction outside 1 to 8 gets the plain "Dictionary" caption.
            bsiDicts->setText(vTypeDict >= 1 && vTypeDict <= 8
                                  ? DictionaryCaption(vTypeDict, vInterfaceLang)
                                  : (vInterfaceLang == 1 ? QStringLiteral("Dictionary") : QString::fromUtf8("Từ điển")));
        });
    });

    // Without the data module the two queries stay unprepared; ReadEntry and CheckWord detect this
    // by the empty lastQuery and do nothing.
    if (frmDictionaryDM) {
        const QSqlDatabase &db = frmDictionaryDM->dbDictionary;
        qryWords->SetDatabase(db);
        qryContents = QSqlQuery(db);
        qryContents.setForwardOnly(true);
        qryContents.prepare("select E.WORD_CONTENT, E.WORD_CONTENT_2\n"
                            "from SP_GET_WORD_CONTENT(:DICT_TYPE, :WORD_NAME, :MULTI_DICT) E");
        qryCheckWord = QSqlQuery(db);
        qryCheckWord.setForwardOnly(true);
        qryCheckWord.prepare("select sp.result\nfrom sp_check_word(:TYPE_DICT, :A_WORD) sp");
    }
    // The view starts with no selection, so copy and go-to start disabled.
    acCopyUpdate();

    // Set before the first list load, so LoadList can return to vLastWord.
    vIsInit = true;
    // setChecked does not emit clicked, so bMultiDictionaryClick does not run here.
    bMultiDictionary->setChecked(vMultiDictionary);
    vTypeDict = vDictionary;
    // A stored direction of 0, 3, 4 or any other unoffered code leaves the list unloaded and the
    // caption as FormCreate set it.
    if (isOffered(vTypeDict))
        SelectDictionary(vTypeDict, QString(), DictionaryCaption(vTypeDict, vInterfaceLang));
}

void TfrmDictionary::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, not when the window is shown again after being hidden
    // or minimised.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmDictionary::FormShow()
{
    for (QWidget *w : {static_cast<QWidget *>(edSearchWord), static_cast<QWidget *>(gWords)}) {
        QFont f = w->font();
        SetFontQuality(f);
        w->setFont(f);
    }
    // From here the list's row changes show entries, and LoadList no longer jumps to vLastWord.
    vIsInit = false;
    edSearchWord->setFocus();
}

void TfrmDictionary::closeEvent(QCloseEvent *event)
{
    Registry::Key key;
    // The key depends on vAppKind; DictionaryLookup sets it to 2 before it builds the window.
    const QString path = vAppKind == 1 ? QStringLiteral("\\Software\\Belmo\\Pemuta\\Options\\") : Registry::kOptionsKey;
    // vDictionary follows vTypeDict only if the key opens and both writes succeed; LastWord is
    // written only after Dictionary was.
    if (key.open(Registry::RootKey::CurrentUser, path, true) && key.writeInteger("Dictionary", vTypeDict)
        && key.writeString("LastWord", vLastWord))
        vDictionary = vTypeDict;
    TimerDelta->stop();
    event->accept();
}

QString TfrmDictionary::DictionaryCaption(int code, int language)
{
    // With multi off the button gets its plain caption. With it on, the direction's suffix is
    // used, and French or out-of-range codes leave the text unchanged.
    if (!vMultiDictionary) {
        if (language == 0)
            bMultiDictionary->setText(QString::fromUtf8("Hiển thị nhiều từ điển"));
        else if (language == 1)
            bMultiDictionary->setText(QStringLiteral("Multi Dictionary"));
    }
    // An empty caption for codes outside 1 to 8 or languages other than 0 and 1; in that case the
    // multi caption is not set either.
    if (code < 1 || code > 8 || (language != 0 && language != 1))
        return QString();
    const Direction &d = kDirections[code];
    if (vMultiDictionary && d.multiVie)
        bMultiDictionary->setText(QString::fromUtf8(language == 0 ? d.multiVie : d.multiEng));
    return QString::fromUtf8(language == 0 ? d.vie : d.eng);
}

void TfrmDictionary::DirectionExecute(int code)
{
    QString *remembered = nullptr;
    switch (code) {
    // Directions 7 and 8 open with the English-Vietnamese text, since they keep none of their own.
    case 1: case 7: case 8: remembered = &vSTextEV; break;
    case 2: remembered = &vSTextVE; break;
    case 5: remembered = &vSTextPV; break;
    case 6: remembered = &vSTextVP; break;
    // Any other code (3, 4, unknown) returns without switching.
    default: return;
    }
    const QString caption = DictionaryCaption(code, vInterfaceLang);
    SelectDictionary(code, *remembered, caption);
}

void TfrmDictionary::RememberSearchText()
{
    const QString text = edSearchWord->text();
    switch (vTypeDict) {
    case 1: vSTextEV = text; break;
    case 2: vSTextVE = text; break;
    case 3: vSTextFV = text; break;
    case 4: vSTextVF = text; break;
    case 5: vSTextPV = text; break;
    case 6: vSTextVP = text; break;
    default: break; // 7 and 8 remember nothing
    }
}

void TfrmDictionary::SelectDictionary(int code, const QString &text, const QString &caption)
{
    // Must run before vTypeDict changes, so the text is stored under the direction it was typed
    // in.
    RememberSearchText();
    vTypeDict = code;
    edSearchWord->setText(text); // not typing: no delay starts
    bsiDicts->setText(caption);
    LoadWords(); // shows the entry of the headword it stands on
}

QPair<QString, QString> TfrmDictionary::ListParameters(const QString &boxText)
{
    // Two forms of the box text. For example, "Dhamma " gives "dhamma" and "Dhamma "; "sati" gives
    // "sati" and "Sati".
    return {WordText::LowerLatin(WordText::Trimmed(boxText)), upperFirst(boxText)};
}

bool TfrmDictionary::LoadList(const QString &text)
{
    const QString box = WordText::Trimmed(text);
    const QPair<QString, QString> params = ListParameters(text);
    // m_moving keeps the row handler from showing entries as the model reopens; updates are off to
    // avoid repainting mid-reload.
    m_moving = true;
    gWords->setUpdatesEnabled(false);
    // The second argument tells the model whether the trimmed box text has anything in it.
    const bool ok = qryWords->Open(vTypeDict, !box.isEmpty(), params.first, params.second);
    int row = qryWords->rowCount() > 0 ? 0 : -1;
    // Only during setup, and only on a non-empty list, the last shown headword becomes current
    // again if the model finds it.
    if (vIsInit && !vLastWord.isEmpty() && row == 0) {
        const int at = qryWords->RowOfWord(vLastWord);
        if (at >= 0) {
            // The row may lie beyond the fetched rows, so they are fetched up to it; the exact
            // name check keeps row 0 when they differ.
            qryWords->FetchTo(at);
            if (qryWords->WordName(at) == vLastWord)
                row = at;
        }
    }
    if (row >= 0) {
        const QModelIndex index = qryWords->index(row);
        gWords->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        gWords->scrollTo(index, QAbstractItemView::PositionAtTop);
    }
    gWords->setUpdatesEnabled(true);
    m_moving = false;
    // False when the open fails or nothing is listed; SearchingText uses this to stop at the first
    // spelling variant that lists words.
    return ok && qryWords->rowCount() > 0;
}

void TfrmDictionary::LoadWords()
{
    LoadList(edSearchWord->text());
    ShowWordContent();
}

int TfrmDictionary::CurrentRow() const
{
    const QModelIndex current = gWords->currentIndex();
    // An invalid current index also gives -1, as does an empty list.
    return current.isValid() && qryWords->rowCount() > 0 ? current.row() : -1;
}

void TfrmDictionary::ReadEntry()
{
    m_entry.clear();
    const int row = CurrentRow();
    // No current row or an unprepared query leaves the entry empty.
    if (row < 0 || qryContents.lastQuery().isEmpty())
        return;
    qryContents.bindValue(":DICT_TYPE", qryWords->DictType(row));
    qryContents.bindValue(":WORD_NAME", qryWords->WordName(row));
    qryContents.bindValue(":MULTI_DICT", vMultiDictionary ? 1 : 0);
    // Only the first row's first column is read, decoded as UTF-8; a failed exec or an empty
    // result keeps the entry empty.
    if (qryContents.exec() && qryContents.next())
        m_entry = QString::fromUtf8(qryContents.value(0).toByteArray());
    // Releases the result so the same prepared query can run again for the next headword.
    qryContents.finish();
}

void TfrmDictionary::SaveHTMLFormatted()
{
    vHTMLString = EntryFormatter::FormatEntry(m_entry, vFontName);
}

void TfrmDictionary::ShowWordContent()
{
    // While set, ebContentWordBeforeNavigate cancels nothing, so the window's own page is not
    // taken for a link.
    FIsStartPage = true;
    const int row = CurrentRow();
    // Kept for the registry on close and for LoadList's return to it during setup.
    vLastWord = row >= 0 ? qryWords->WordName(row) : QString();
    ReadEntry();
    // Set on every entry, so the background colour and font follow the current settings.
    ebContentWord->setHostStyleSheet(EntryFormatter::HostStyleSheet(settings().vBgColor, vFontName, kEntryPointSize));
    SaveHTMLFormatted();
    ebContentWord->loadHtml(vHTMLString.toUtf8());
    FIsStartPage = false;
}

void TfrmDictionary::RunWordSearch()
{
    // LoadWords shows the entry, the page of an empty entry when nothing is listed.
    LoadWords();
    emit wordSearchRun();
}

void TfrmDictionary::StartDelay()
{
    // Resetting the count restarts the 200 ms wait, so a search runs 200 ms after the last key,
    // not after every key.
    vDeltaT = 0;
    TimerDelta->start();
}

void TfrmDictionary::TimerDeltaTimer()
{
    vDeltaT += 20;
    // The count cycles from 420 back to 220 while the timer keeps ticking. For example, 20, 40 …
    // 200 (search) … 400, 420→220, 240 … and it never reaches 200 again until StartDelay.
    if (vDeltaT > 400)
        vDeltaT = 220;
    if (vDeltaT == 200)
        RunWordSearch();
}

bool TfrmDictionary::edSearchWordKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Movement keys return true, so the filter consumes them; editing keys start the delay but
    // still reach the box.
    switch (key) {
    case Qt::Key_Down: MoveBy(1); return true;
    case Qt::Key_Up: MoveBy(-1); return true;
    case Qt::Key_PageDown: MoveBy(kPageRows); return true;
    case Qt::Key_PageUp: MoveBy(-kPageRows); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Space:
    case Qt::Key_Delete:
        StartDelay();
        return false;
    default: break;
    }
    // Digits, letters, keypad and punctuation keys: whatever types a character.
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Qt's codes 0x30 to 0x5A cover the digits, the letters and the punctuation between them. This
    // range is checked without modifiers, so Ctrl+V also starts the delay. Other keys count only
    // if they type printable text without Ctrl or Alt.
    if ((key >= 0x30 && key <= 0x5A) || (keypad && !text.isEmpty())
        || (!text.isEmpty() && text.at(0).isPrint() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))))
        StartDelay();
    return false;
}

void TfrmDictionary::MoveBy(int delta)
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    int target = row + delta;
    if (delta > 0) {
        // The rows up to the target are fetched first, so the clamp below sees how far the list
        // can really go.
        qryWords->FetchTo(target);
        if (row >= qryWords->rowCount() - 1)
            return; // at the end
        // Clamped to the last fetched row; e.g. row 95 of 100 with Page Down goes to 99, not 119.
        target = qMin(target, qryWords->rowCount() - 1);
    } else {
        if (row == 0)
            return; // at the start
        // Row 5 with Page Up goes to 0.
        target = qMax(target, 0);
    }
    // With m_moving clear, this change of row shows the new entry through the row handler.
    gWords->selectionModel()->setCurrentIndex(qryWords->index(target), QItemSelectionModel::ClearAndSelect);
    gWords->scrollTo(qryWords->index(target));
}

bool TfrmDictionary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSearchWord && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (edSearchWordKeyDown(key->key(), key->modifiers(), key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmDictionary::CheckWord(int typeDict, const QString &word)
{
    // An unprepared query never finds a word.
    if (qryCheckWord.lastQuery().isEmpty())
        return false;
    qryCheckWord.bindValue(":TYPE_DICT", typeDict);
    // The procedure takes words up to its parameter's width; a longer one is no headword anyway.
    qryCheckWord.bindValue(":A_WORD", word.left(TfrmDictionaryDM::kWordParamWidth));
    // Found only when the procedure's first row returns 1.
    const bool found = qryCheckWord.exec() && qryCheckWord.next() && qryCheckWord.value(0).toInt() == 1;
    qryCheckWord.finish();
    return found;
}

void TfrmDictionary::SearchingText(const QString &AText)
{
    QString w = WordText::Trimmed(AText);
    // The box is filled first, so if no direction claims the word it is listed in the current one;
    // SelectDictionary also stores this text under the old direction.
    edSearchWord->setText(w);
    if (vTypeDict == 1 || vTypeDict == 2) {
        for (int i = 1; i <= 2; ++i) {
            // English is checked with A-Z lowered, Vietnamese and the Pāli pairs upper-cased.
            if (CheckWord(i, i == 1 ? WordText::LowerLatin(w) : w.toUpper())) {
                SelectDictionary(i, w, DictionaryCaption(i, vInterfaceLang));
                break;
            }
            // A word not in English-Vietnamese that ends in s or S loses that letter and goes to
            // English-Vietnamese; Vietnamese-English is then never checked. For example, "Dogs"
            // becomes "Dog".
            if (i == 1 && !w.isEmpty() && w.right(1).toLower() == u"s") {
                w.chop(1);
                edSearchWord->setText(w);
                SelectDictionary(1, w, DictionaryCaption(1, vInterfaceLang));
                break;
            }
        }
    } else if (vTypeDict == 5 || vTypeDict == 6) {
        for (int i = 5; i <= 6; ++i)
            if (CheckWord(i, w.toUpper())) {
                SelectDictionary(i, w, DictionaryCaption(i, vInterfaceLang));
                break;
            }
    }
    if (vTypeDict == 7 || vTypeDict == 8) {
        for (int i = 7; i <= 8; ++i)
            if (CheckWord(i, w.toUpper())) {
                SelectDictionary(i, w, DictionaryCaption(i, vInterfaceLang));
                break;
            }
    }
    RunWordSearch();
    // Stops when something is listed, when the box is empty, or when variants are off.
    if (CurrentRow() >= 0 || WordText::Trimmed(edSearchWord->text()).isEmpty() || !vUseSpellingVariants)
        return;
    // Nothing listed: try the spellings the reader cannot see in the text.
    for (const QString &variant : SpellingVariants(WordText::Trimmed(edSearchWord->text()))) {
        // The first variant that lists any word wins; the box keeps the reader's text, and the
        // entry shown is that of the variant's first row.
        if (LoadList(variant)) {
            ShowWordContent();
            return;
        }
    }
}

QStringList TfrmDictionary::SpellingVariants(const QString &w)
{
    QStringList variants;
    auto add = [&](const QString &v) {
        if (!v.isEmpty() && v != w && !variants.contains(v))
            variants << v;
    };
    // The niggahita is written ṁ (U+1E41) or ṃ (U+1E43), capitals Ṁ (U+1E40) and Ṃ (U+1E42).
    QString other = w;
    // Swaps each niggahita letter for the other, e.g. "saṃgha" gives "saṁgha"; the later variants
    // are made from w itself, not from this swap.
    for (QChar &c : other) {
        switch (c.unicode()) {
        case 0x1E41: c = QChar(0x1E43); break;
        case 0x1E43: c = QChar(0x1E41); break;
        case 0x1E40: c = QChar(0x1E42); break;
        case 0x1E42: c = QChar(0x1E40); break;
        default: break;
        }
    }
    add(other);
    // With both a hyphen and a space, only hyphens become spaces.
    if (w.contains(u'-'))
        add(QString(w).replace(u'-', u' '));
    else if (w.contains(u' '))
        add(QString(w).replace(u' ', u'-'));
    // The lower-case form is skipped when it equals w or an earlier variant.
    add(w.toLower());
    add(FoldText(w));
    return variants;
}

void TfrmDictionary::bMultiDictionaryClick()
{
    vMultiDictionary = bMultiDictionary->isChecked();
    // Called for its effect on the multi button's caption; the entry is then read again with the
    // new MULTI_DICT value.
    DictionaryCaption(vTypeDict, vInterfaceLang);
    ShowWordContent();
}

void TfrmDictionary::ebContentWordBeforeNavigate(const QUrl &url, bool &cancel)
{
    if (FIsStartPage)
        return;
    // Any URL whose text contains "http" (https too) opens in the system browser and is not loaded
    // in the view; others load as usual.
    if (url.toString().contains("http")) {
        cancel = true;
        QDesktopServices::openUrl(url);
    }
}

void TfrmDictionary::acCopyUpdate()
{
    // Copy and go-to are enabled only while some text in the entry is selected.
    const bool any = !ebContentWord->selectedText().isEmpty();
    acCopy->setEnabled(any);
    acGotoWord->setEnabled(any);
}
