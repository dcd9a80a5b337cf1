/*
 * Builds and runs the program's main window. FormCreate fixes the order of construction: commands,
 * toolbar and panes, menus, tray icon, skin and language lists, then the sutta tree, the reader
 * and the helper command objects, the start-up state, the content load and the one-minute timer.
 * The tree reports every change of content, and the last real sutta shown (book 1–5, sutta above
 * 0) is kept in m_shownTVK and m_shownTVC. Those two values are written to the registry when the
 * window closes or the program ends by a signal. The program can leave by three routes: the close
 * event asks first and stores the position, the Exit command asks first but quits without storing,
 * and EndBySignal stores the position and aborts any open dialog. Timer1 asks the Dhammapada popup
 * schedule each minute whether to show the popup.
 */
#include "app/Main.h"
#include "common/AppGlobals.h"
#include "data/dmTevaka.h"
#include "common/HtmlView.h"
#include "reading/ContentDataset.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "search/SearchSutas.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/About.h"
#include "app/Options.h"
#include "dhammapada/PhapCu.h"
#include "dhammapada/PopupSchedule.h"
#include "dhammapada/PopupTevaka.h"
#include "dictionary/DictionaryLookup.h"
#include "look/DMInterface.h"
#include "look/FontStyle.h"
#include "look/LanguageController.h"
#include "look/LanguageManager.h"
#include "look/QtTranslation.h"
#include "look/SkinFile.h"
#include "common/ViewHelpers.h"
#include "reading/SuttaTreeModel.h"
#include "marks/MarksCommands.h"
#include <QSignalBlocker>

// A guarded global that points at the main window. It becomes null on its own once the window is
// destroyed.
QPointer<TfrmMain> frmMain;

// The owner becomes the action's parent, so the action is deleted with it; enabled=false creates
// the command already greyed out.
static QAction *makeAction(QObject *owner, const char *name, const QString &caption, bool enabled = true)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    return a;
}

static void initResources()
{
    // Resources of a static library must be registered by hand.
    Q_INIT_RESOURCE(app);
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    initResources();
    setObjectName("frmMain");
    // Set before FormCreate, so the global already refers to this window while the rest of
    // construction runs.
    frmMain = this;
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// Both IDs read 0 while there is no sutta dataset; the tree's handler in FormCreate treats 0 as
// "nothing shown".
int TfrmMain::CurrentTVK() const { return qryTevakaSutas ? qryTevakaSutas->ID_TVK() : 0; }
int TfrmMain::CurrentTVC() const { return qryTevakaSutas ? qryTevakaSutas->ID_TVC() : 0; }

void TfrmMain::CreateActions()
{
    // Commands whose windows are not part of this build stay disabled.
    acExit = makeAction(this, "acExit", QString::fromUtf8("Thoát"));
    acOption = makeAction(this, "acOption", QString::fromUtf8("Tùy chọn  "));
    acOptionFormat = makeAction(this, "acOptionFormat", QString::fromUtf8("Tùy chọn ..."));
    acAbout = makeAction(this, "acAbout", QString::fromUtf8("Giới thiệu "));
    acUpdateInfo = makeAction(this, "acUpdateInfo", QString::fromUtf8("Thông tin cập nhật..."));
    acHelp = makeAction(this, "acHelp", QString::fromUtf8("Hướng dẫn sử dụng"));
    // Icons from the breeze theme (look/IconTheme.h), told apart at a glance.
    const struct { QAction *action; const char *icon; } icons[] = {
        {acExit, "application-exit"}, {acOption, "configure"}, {acOptionFormat, "configure"},
        {acAbout, "help-about"}, {acUpdateInfo, "globe"}, {acHelp, "help-contents"}};
    for (const auto &i : icons)
        i.action->setIcon(QIcon::fromTheme(QString::fromLatin1(i.icon)));
    // Has no caption because it is only triggered from code: by a change in the language combo and
    // once in FormShow.
    acChangeLang = makeAction(this, "acChangeLang", QString());

    acDN = makeAction(this, "acDN", "&DN");
    acMN = makeAction(this, "acMN", "&MN");
    acAN = makeAction(this, "acAN", "&AN");
    acSN = makeAction(this, "acSN", "&SN");
    acKN = makeAction(this, "acKN", "&KN");
    const QString hints[] = {QString::fromUtf8("Trường Bộ Kinh"), QString::fromUtf8("Trung Bộ Kinh"),
                             QString::fromUtf8("Tăng Chi Bộ Kinh"), QString::fromUtf8("Tương Ưng Bộ Kinh"),
                             QString::fromUtf8("Tiểu Bộ Kinh")};
    QAction *books[] = {acDN, acMN, acAN, acSN, acKN};
    // The group is exclusive, so exactly one collection can be checked at a time.
    auto *bookGroup = new QActionGroup(this);
    for (int i = 0; i < 5; ++i) {
        books[i]->setCheckable(true);
        books[i]->setToolTip(hints[i]);
        bookGroup->addAction(books[i]);
    }

    acExpandTree = makeAction(this, "acExpandTree", QString::fromUtf8("Mở rộng"));
    acCollapseTree = makeAction(this, "acCollapseTree", QString::fromUtf8("Thu gọn"));
    acShowIndexSutas = makeAction(this, "acShowIndexSutas", QString::fromUtf8("Hiển thị STT"));
    acShowIndexSutas->setCheckable(true);
    acNamePAL = makeAction(this, "acNamePAL", QString::fromUtf8("Pāli"));
    acNameENG = makeAction(this, "acNameENG", QString::fromUtf8("Anh"));
    acNameVIE = makeAction(this, "acNameVIE", QString::fromUtf8("Việt"));
    for (QAction *a : {acNamePAL, acNameENG, acNameVIE})
        a->setCheckable(true);

    acFindDialog = makeAction(this, "acFindDialog", QString::fromUtf8("Tìm..."));
    acFindDialog->setShortcut(QKeySequence("Ctrl+F"));
    acFindDialog->setToolTip(QString::fromUtf8("Tìm từ, ngữ, đoạn văn trong bài kinh"));
    acCopy = makeAction(this, "acCopy", QString::fromUtf8("Sao chép"));
    acCopy->setShortcut(QKeySequence("Ctrl+C"));
    acCopy->setToolTip(QString::fromUtf8("Sao chép (copy) đoạn văn bản đang chọn"));
    acSelectAll = makeAction(this, "acSelectAll", QString::fromUtf8("Chọn tất cả"));
    acSelectAll->setShortcut(QKeySequence("Ctrl+A"));
    acSelectAll->setToolTip(QString::fromUtf8("Chọn tất cả văn bản"));
    acPrint = makeAction(this, "acPrint", QString::fromUtf8("In..."));
    acPrint->setToolTip(QString::fromUtf8("In văn bản đang hiển thị"));
    acPrintPreview = makeAction(this, "acPrintPreview", QString::fromUtf8("Xem trước khi in"));
    acPrintPreview->setToolTip(QString::fromUtf8("Xem văn bản trước khi in"));
    acSave = makeAction(this, "acSave", QString::fromUtf8("Lưu..."));
    acSave->setToolTip(QString::fromUtf8("Lưu thành tập tin..."));
    acZoomIn = makeAction(this, "acZoomIn", QString::fromUtf8("Phóng to"));
    acZoomIn->setToolTip(QString::fromUtf8("Hiển thị với phông chữ lớn hơn"));
    acZoomOut = makeAction(this, "acZoomOut", QString::fromUtf8("Thu nhỏ"));
    acZoomOut->setToolTip(QString::fromUtf8("Hiển thị với phông chữ nhỏ hơn"));
    acMarginWidth0 = makeAction(this, "acMarginWidth0", "0");
    acMarginWidth1 = makeAction(this, "acMarginWidth1", "1");
    acMarginWidth2 = makeAction(this, "acMarginWidth2", "2");
    acMarginWidth3 = makeAction(this, "acMarginWidth3", "3");

    acOtherTranslate = makeAction(this, "acOtherTranslate", QString::fromUtf8("Bản dịch khác..."), false);
    acDictionary = makeAction(this, "acDictionary", QString::fromUtf8("Từ điển  "), false);
    acGetWord = makeAction(this, "acGetWord", QString::fromUtf8("Xem từ điển..."), false);
    acSearchSutas = makeAction(this, "acSearchSutas", QString::fromUtf8("Tìm kiếm "));
    acSearchSutas->setShortcuts({QKeySequence("F2"), QKeySequence("Ctrl+Shift+F")});
    acFavSutta = makeAction(this, "acFavSutta", QString::fromUtf8("Bài kinh cần quan tâm"), false);
    acFocusHighlight = makeAction(this, "acFocusHighlight", QString::fromUtf8("Đánh dấu đoạn kinh quan trọng"), false);
    acOrganization = makeAction(this, "acOrganization", QString::fromUtf8(" Đánh dấu  "), false);
    acPhapCu = makeAction(this, "acPhapCu", QString::fromUtf8("Vui học  "));
    // Has no caption or widget; Timer1Timer triggers it when the popup schedule fires.
    acPopupPC = makeAction(this, "acPopupPC", QString());
    const struct { QAction *action; const char *icon; } commandIcons[] = {
        {acExpandTree, "expand-all"}, {acCollapseTree, "collapse-all"},
        {acOtherTranslate, "view-split-left-right"}, {acDictionary, "accessories-dictionary-symbolic"},
        {acGetWord, "accessories-dictionary-symbolic"}, {acSearchSutas, "system-search"},
        {acFavSutta, "emblem-favorite"}, {acFocusHighlight, "draw-highlight"},
        {acOrganization, "bookmarks-organize"}, {acPhapCu, "media-playback-start"}};
    for (const auto &i : commandIcons)
        i.action->setIcon(QIcon::fromTheme(QString::fromLatin1(i.icon)));

    // Shortcuts work wherever the focus is in the window.
    addActions({acFindDialog, acCopy, acSelectAll, acSearchSutas});

    connect(acExit, &QAction::triggered, this, &TfrmMain::acExitExecute);
    connect(acHelp, &QAction::triggered, this, &TfrmMain::acHelpExecute);
    connect(acUpdateInfo, &QAction::triggered, this, &TfrmMain::acUpdateInfoExecute);
    connect(acOption, &QAction::triggered, this, &TfrmMain::acOptionExecute);
    // Both option entries open the same Options dialog.
    connect(acOptionFormat, &QAction::triggered, this, &TfrmMain::acOptionExecute);
    connect(acAbout, &QAction::triggered, this, &TfrmMain::acAboutExecute);
    connect(acChangeLang, &QAction::triggered, this, &TfrmMain::acChangeLangExecute);
    connect(acSearchSutas, &QAction::triggered, this, [this] { TfrmSearchSutas::Open(this); });
}

QToolButton *TfrmMain::ToolButton(QAction *action, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // With a default action, the button takes the action's text, icon, tooltip and enabled state,
    // and clicking it triggers the action.
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    return b;
}

void TfrmMain::CreateLayout()
{
    setWindowTitle("Tevaka 3.0");
    setWindowIcon(QIcon(":/app/tevaka.svg"));
    setMinimumSize(800, 600);
    resize(1006, 730);
    setFont(QFont("Segoe UI", 10));

    // The single menu bar row of large buttons.
    barMain = new QToolBar(this);
    barMain->setObjectName("barMain");
    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->setFixedHeight(33);
    barMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Disabling the toggle action, together with turning off the window's context menu below,
    // leaves no way to hide the bar.
    barMain->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, barMain);
    auto addLarge = [&](QAction *a, const char *name) {
        barMain->addAction(a);
        // Names the button the toolbar created for the action; the widget only exists after
        // addAction.
        barMain->widgetForAction(a)->setObjectName(QString::fromLatin1(name));
    };
    addLarge(acOrganization, "lbOrganization");
    addLarge(acDictionary, "lbDictionary");
    addLarge(acSearchSutas, "lbSearchSutas");
    addLarge(acPhapCu, "lbPhapCu");
    addLarge(acOption, "lbOptions");
    barMain->addAction(acHelp);
    // widgetForAction returns a plain QWidget, so the cast checks that it is a tool button before
    // setting a tool-button style.
    if (auto *help = qobject_cast<QToolButton *>(barMain->widgetForAction(acHelp))) {
        help->setObjectName("lbHelp");
        help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // An expanding spacer pushes the "System" menu button to the right end of the bar.
    auto *spacer = new QWidget(barMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barMain->addWidget(spacer);
    bsiSystem = new QToolButton(barMain);
    bsiSystem->setObjectName("bsiSystem");
    bsiSystem->setText(QString::fromUtf8("Hệ thống"));
    bsiSystem->setPopupMode(QToolButton::InstantPopup);
    barMain->addWidget(bsiSystem);

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName("splMain");
    splMain->setHandleWidth(1);
    // Neither pane can be dragged down to nothing.
    splMain->setChildrenCollapsible(false);
    setCentralWidget(splMain);

    // Tree pane: five collection buttons and the filter box above the tree.
    pnlTree = new QWidget(splMain);
    pnlTree->setObjectName("pnlTree");
    auto *treeLayout = new QVBoxLayout(pnlTree);
    treeLayout->setContentsMargins(2, 2, 0, 2);
    treeLayout->setSpacing(2);
    auto *bookRow = new QHBoxLayout;
    bookRow->setSpacing(1);
    const char *bookNames[] = {"btnDN", "btnMN", "btnAN", "btnSN", "btnKN"};
    const QString bookHints[] = {
        QString::fromUtf8("Trường Bộ Kinh\n(Dìgha Tevaka)"), QString::fromUtf8("Trung Bộ Kinh\n(Majjhima Tevaka)"),
        QString::fromUtf8("Tăng Chi Bộ Kinh\n(Anguttara Tevaka)"), QString::fromUtf8("Tương Ưng Bộ Kinh\n(Samyutta Tevaka)"),
        QString::fromUtf8("Tiểu Bộ Kinh\n(Khuddaka Tevaka)")};
    QAction *books[] = {acDN, acMN, acAN, acSN, acKN};
    // Pointers to the member fields let the loop store each new button in its own member.
    QToolButton **bookButtons[] = {&btnDN, &btnMN, &btnAN, &btnSN, &btnKN};
    for (int i = 0; i < 5; ++i) {
        // Bound by hand rather than as the command's default widget, which would
        // overwrite the button's two-line hint with the command's one-line hint.
        auto *b = new QToolButton(pnlTree);
        b->setObjectName(QString::fromLatin1(bookNames[i]));
        b->setText(books[i]->text());
        b->setCheckable(true);
        b->setFixedSize(30, 25);
        b->setToolTip(bookHints[i]);
        QAction *book = books[i];
        // A checkable button flips its own check before the clicked signal arrives. The handler
        // puts it back to the action's state and then triggers the action. For example, with DN
        // already checked, a click on DN unchecks the button, the handler checks it again, and the
        // exclusive group keeps DN checked without emitting toggled.
        connect(b, &QToolButton::clicked, book, [book, b] {
            b->setChecked(book->isChecked());
            book->trigger();
        });
        // From here on, the action's state drives the button, so a book checked in code shows on
        // its button too.
        connect(book, &QAction::toggled, b, &QToolButton::setChecked);
        connect(book, &QAction::enabledChanged, b, &QToolButton::setEnabled);
        *bookButtons[i] = b;
        bookRow->addWidget(b);
    }
    edFilterSutta = new QLineEdit(pnlTree);
    edFilterSutta->setObjectName("edFilterSutta");
    edFilterSutta->setClearButtonEnabled(true);
    bookRow->addWidget(edFilterSutta, 1);
    treeLayout->addLayout(bookRow);
    dbtSutas = new QTreeView(pnlTree);
    dbtSutas->setObjectName("dbtSutas");
    dbtSutas->setHeaderHidden(true);
    dbtSutas->setFrameShape(QFrame::NoFrame);
    dbtSutas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbtSutas->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLayout->addWidget(dbtSutas, 1);

    // Content pane: toolbar row above the HTML view.
    pnlContent = new QWidget(splMain);
    pnlContent->setObjectName("pnlContent");
    auto *contentLayout = new QVBoxLayout(pnlContent);
    contentLayout->setContentsMargins(0, 2, 2, 2);
    contentLayout->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(1);
    // The icon is set on the action rather than the button, so the same command shows it in the
    // context menu as well.
    auto small = [&](QAction *a, const char *name, const char *icon) {
        a->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        auto *b = ToolButton(a, name, pnlContent);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(30, 25);
        bar->addWidget(b);
        return b;
    };
    btnFindDialog = small(acFindDialog, "btnFindDialog", "edit-find");
    btnCopy = small(acCopy, "btnCopy", "edit-copy");
    btnSelectAll = small(acSelectAll, "btnSelectAll", "edit-select-all");
    bar->addSpacing(6);
    btnPrint = small(acPrint, "btnPrint", "document-print");
    btnPrintPreview = small(acPrintPreview, "btnPrintPreview", "document-print-preview");
    btnSave = small(acSave, "btnSave", "document-save-as");
    bar->addSpacing(6);
    btnZoomIn = small(acZoomIn, "btnZoomIn", "format-font-size-more");
    btnZoomOut = small(acZoomOut, "btnZoomOut", "format-font-size-less");
    bar->addSpacing(6);
    btnMarginWidth = new QToolButton(pnlContent);
    btnMarginWidth->setObjectName("btnMarginWidth");
    btnMarginWidth->setFixedSize(50, 25);
    btnMarginWidth->setPopupMode(QToolButton::MenuButtonPopup);
    btnMarginWidth->setIcon(QIcon::fromTheme("distribute-horizontal-margin"));
    btnMarginWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMarginWidth->setToolTip(QString::fromUtf8("Độ rộng lề"));
    bar->addWidget(btnMarginWidth);
    btnFocusHighlight = new QToolButton(pnlContent);
    btnFocusHighlight->setObjectName("btnFocusHighlight");
    btnFocusHighlight->setFixedSize(100, 25);
    btnFocusHighlight->setText(QString::fromUtf8("Đánh dấu..."));
    btnFocusHighlight->setEnabled(false);
    // QAction::changed also fires on enable and disable, which keeps this plain button in step
    // with the command.
    connect(acFocusHighlight, &QAction::changed, btnFocusHighlight,
            [this] { btnFocusHighlight->setEnabled(acFocusHighlight->isEnabled()); });
    connect(btnFocusHighlight, &QToolButton::clicked, acFocusHighlight, &QAction::trigger);
    bar->addWidget(btnFocusHighlight);
    btnOtherTranslate = ToolButton(acOtherTranslate, "btnOtherTranslate", pnlContent);
    btnOtherTranslate->setFixedHeight(25);
    btnOtherTranslate->setMinimumWidth(120); // wider when its caption needs it (English, with the icon)
    btnOtherTranslate->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnOtherTranslate->setVisible(false);
    bar->addWidget(btnOtherTranslate);
    bar->addStretch(1);
    auto lang = [&](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(pnlContent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        // Only these three buttons are auto-exclusive, so within the pane one language is checked
        // at a time.
        b->setAutoExclusive(true);
        b->setFixedSize(30, 25);
        bar->addWidget(b);
        return b;
    };
    btnPali = lang("btnPali", "P", QString::fromUtf8("Xem kinh theo Tiếng Pali"));
    btnViet = lang("btnViet", "V", QString::fromUtf8("Xem kinh theo Tiếng Việt"));
    btnEng = lang("btnEng", "E", QString::fromUtf8("Xem kinh bằng Tiếng Anh"));
    // Vietnamese is the default until InitMainForm applies the stored sutta language.
    btnViet->setChecked(true);
    contentLayout->addLayout(bar);
    pnlView = new QWidget(pnlContent);
    pnlView->setObjectName("pnlView");
    layView = new QVBoxLayout(pnlView);
    layView->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(pnlView, 1);

    splMain->addWidget(pnlTree);
    splMain->addWidget(pnlContent);
    // Extra width goes to the content pane; the tree keeps its size when the window grows.
    splMain->setStretchFactor(1, 1);
    // 320 + 686 adds up to the initial window width of 1006.
    splMain->setSizes({320, 686});

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Once a minute; FormCreate starts it after everything else is built.
    Timer1->setInterval(60000);
}

void TfrmMain::CreateMenus()
{
    auto *system = new QMenu(this);
    system->setObjectName("ppSystem");
    bsiSkins = system->addMenu(QString::fromUtf8("Giao diện"));
    bsiSkins->setObjectName("bsiSkins");
    bcbInterface = new QComboBox(this);
    bcbInterface->setObjectName("bcbInterface");
    bcbInterface->setFixedWidth(120);
    bcbInterface->setMaxVisibleItems(28);
    // A widget action puts the combo box inside the submenu itself.
    auto *skinAction = new QWidgetAction(bsiSkins);
    skinAction->setDefaultWidget(bcbInterface);
    bsiSkins->addAction(skinAction);
    bsiLanguage = system->addMenu(QString::fromUtf8("Ngôn ngữ"));
    bsiLanguage->setObjectName("bsiLanguage");
    bcbLanguage = new QComboBox(this);
    bcbLanguage->setObjectName("bcbLanguage");
    bcbLanguage->setFixedWidth(150);
    auto *langAction = new QWidgetAction(bsiLanguage);
    langAction->setDefaultWidget(bcbLanguage);
    bsiLanguage->addAction(langAction);
    system->addAction(acOption);
    system->addSeparator();
    system->addAction(acHelp);
    system->addAction(acUpdateInfo);
    system->addSeparator();
    system->addAction(acAbout);
    bsiSystem->setMenu(system);

    ppMarginWidth = new QMenu(this);
    ppMarginWidth->setObjectName("ppMarginWidth");
    // The same four actions also appear in the content menu, so both menus share their enabled
    // state.
    ppMarginWidth->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});
    btnMarginWidth->setMenu(ppMarginWidth);

    ppContent = new QMenu(this);
    ppContent->setObjectName("ppContent");
    ppContent->addAction(acFindDialog);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});
    ppContent->addSeparator();
    ppContent->addActions({acPrint, acPrintPreview, acSave});
    ppContent->addSeparator();
    ppContent->addActions({acZoomIn, acZoomOut});
    QMenu *margins = ppContent->addMenu(QString::fromUtf8("Độ rộng lề"));
    margins->setObjectName("bsiMarginWidth");
    margins->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});
    ppContent->addSeparator();
    ppContent->addAction(acOptionFormat);
    ppContent->addSeparator();
    ppContent->addActions({acFocusHighlight, acFavSutta});
    ppContent->addSeparator();
    ppContent->addAction(acOtherTranslate);
    ppContent->addSeparator();
    ppContent->addAction(acGetWord);

    ppTreeSutas = new QMenu(this);
    ppTreeSutas->setObjectName("ppTreeSutas");
    ppTreeSutas->addAction(acShowIndexSutas);
    ppTreeNames = ppTreeSutas->addMenu(QString::fromUtf8("Hiển thị tên bài kinh theo tiếng"));
    ppTreeNames->setObjectName("bsiTreeName");
    ppTreeNames->addActions({acNamePAL, acNameENG, acNameVIE});
    ppTreeSutas->addSeparator();
    ppTreeSutas->addActions({acExpandTree, acCollapseTree});
    ppTreeSutas->addSeparator();
    ppTreeSutas->addActions({acFavSutta, acOtherTranslate});
}

// A static, replaceable function object, so how the tray is detected can be swapped without
// touching ShowTrayIcon.
std::function<bool()> TfrmMain::TrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;

void TfrmMain::CreateTray()
{
    ppMainTray = new QMenu(this);
    ppMainTray->setObjectName("ppMainTray");
    ppMainTray->addAction(acOption);
    ppMainTray->addSeparator();
    ppMainTray->addActions({acAbout, acHelp, acUpdateInfo});
    ppMainTray->addSeparator();
    ppMainTray->addAction(acExit);
    // Without a notification area there is no icon yet: the panel may start
    // after the program (autostart), so keep looking until one appears.
    tmrTrayWatch = new QTimer(this);
    tmrTrayWatch->setObjectName("tmrTrayWatch");
    tmrTrayWatch->setInterval(kTrayWatchInterval);
    connect(tmrTrayWatch, &QTimer::timeout, this, &TfrmMain::ShowTrayIcon);
    // Checks at once; the watch timer only runs while no notification area has been found.
    ShowTrayIcon();
}

void TfrmMain::ShowTrayIcon()
{
    // The icon is made only once; after that, later timer ticks do nothing.
    if (tiMainTray)
        return;
    if (!TrayAvailable()) {
        // Starting the timer when it is already active restarts it, so the watch simply goes on.
        tmrTrayWatch->start();
        return;
    }
    tmrTrayWatch->stop();
    tiMainTray = new QSystemTrayIcon(windowIcon(), this);
    tiMainTray->setObjectName("tiMainTray");
    tiMainTray->setToolTip("Tevaka Study");
    tiMainTray->setContextMenu(ppMainTray);
    connect(tiMainTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Only a plain click reacts; the context-menu activation is left to the tray menu.
        if (r == QSystemTrayIcon::Trigger)
            tiMainTrayClick();
    });
    tiMainTray->show();
}

void TfrmMain::FormCreate()
{
    CreateActions();
    CreateLayout();
    CreateMenus();
    CreateTray();
    BuildSkinList();
    BuildLanguageList();
    SuttaTree = new TSuttaTree(this);
    Reader = new TReaderCommands(this);
    connect(SuttaTree, &TSuttaTree::contentChanged, this, [this] {
        // A group row shows no sutta; the one shown before stays the last.
        if (CurrentTVC() > 0 && CurrentTVK() >= 1 && CurrentTVK() <= 5) {
            m_shownTVK = CurrentTVK();
            m_shownTVC = CurrentTVC();
        }
    });
    TfrmSearchSutas::KeepTextsAfterFirstPage(this);
    new TMarksCommands(this);
    new TDictionaryLookup(this);
    // Chooses the checked book and the name language before the tree loads its content.
    InitMainForm();
    SuttaTree->LoadContentData();
    connect(acPhapCu, &QAction::triggered, this, &TfrmMain::acPhapCuExecute);
    connect(acPopupPC, &QAction::triggered, this, &TfrmMain::acPopupPCExecute);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    // Started last, so the first popup check happens a minute after construction.
    Timer1->start();
}

void TfrmMain::InitMainForm()
{
    // Stays true until FormShow finishes the first showing.
    vIsInit = true;
    vDefTreeSuttaSQL = QString::fromLatin1(TSuttaTree::kTreeSuttaSQL);
    vAppKind = 2;
    TfrmTevakaDM *dm = frmTevakaDM;
    vTevakaBook = 0;
    if (dm) {
        switch (dm->vOpenSutta) {
        // 1 reopens the last book, and an out-of-range value such as 7 falls back to 1. 2 picks 1
        // to 5 at random, since bounded() excludes the upper bound 6. 3 always picks 1. Any other
        // value checks no book.
        case 1: vTevakaBook = dm->vLastTevaka >= 1 && dm->vLastTevaka <= 5 ? dm->vLastTevaka : 1; break;
        case 2: vTevakaBook = QRandomGenerator::global()->bounded(1, 6); break;
        case 3: vTevakaBook = 1; break;
        default: break;
        }
    }
    QAction *books[] = {acDN, acMN, acAN, acSN, acKN};
    // With vTevakaBook 0 no collection is checked.
    if (vTevakaBook >= 1 && vTevakaBook <= 5)
        books[vTevakaBook - 1]->setChecked(true);

    // With no settings object, Vietnamese (1) is used. Values other than 0–2 leave Vietnamese
    // checked from the layout and trigger no tree-name action.
    const int lang = dm ? dm->vLanguageSutta : 1;
    if (lang == 0) {
        btnPali->setChecked(true);
        acNamePAL->trigger();
    } else if (lang == 1) {
        btnViet->setChecked(true);
        acNameVIE->trigger();
    } else if (lang == 2) {
        btnEng->setChecked(true);
        acNameENG->trigger();
    }
    btnMarginWidth->setText(QString::number(dm ? dm->vMarginWidth : 0));
    // Both times start at the same moment; they are the inputs to the popup schedule in
    // Timer1Timer.
    vStartTime = vRunTime = QDateTime::currentDateTime();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only for the first show; showing the window again from the tray skips it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    acExpandTree->trigger();
    // Applies the language that BuildLanguageList selected; if the combo has no selection,
    // position 0 is used.
    acChangeLang->trigger();
    if (frmTevakaDM)
        ebContent->setZoomPercent(frmTevakaDM->vZoomPercent); // the view clamps it to its range
    vIsInit = false;
}

bool TfrmMain::AskYesNo(const QString &caption, const QString &question)
{
    // The box lives on the stack; exec() blocks until the user answers or the dialog is rejected.
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No);
    box.setObjectName("msgQuestion");
    SetMessageBoxButtonTexts(box);
    return box.exec() == QMessageBox::Yes;
}

static bool askQuit()
{
    // An interface language other than 0 or 1 gets a question with no caption and no text.
    if (vInterfaceLang == 1)
        return TfrmMain::AskYesNo("Information", "Are you sure you wish to quit Tevaka?");
    if (vInterfaceLang == 0)
        return TfrmMain::AskYesNo(QString::fromUtf8("Thông báo"), QString::fromUtf8("Đồng ý thoát khỏi Tevaka?"));
    return TfrmMain::AskYesNo(QString(), QString());
}

bool TfrmMain::FormClose()
{
    // Asks first. If a signal ended the program while the question was open, the close is refused
    // here, because EndBySignal has already stored the position and is leaving.
    if (!askQuit() || m_exiting) // a signal may have ended the program while asking
        return false;
    StoreLastPosition();
    return true;
}

void TfrmMain::StoreLastPosition()
{
    if (m_shownTVC <= 0)
        return; // nothing shown in this session: both values stay as stored
    Registry::Key key;
    if (key.open(Registry::RootKey::CurrentUser, Registry::kOptionsKey, true)) {
        // If either write fails, both values are reset to book 1, sutta 1, so they never point
        // into different suttas.
        if (!key.writeInteger("LastTevaka", m_shownTVK) || !key.writeInteger("LastSutta", m_shownTVC)) {
            key.writeInteger("LastTevaka", 1);
            key.writeInteger("LastSutta", 1);
        }
    }
}

void TfrmMain::EndBySignal()
{
    // Makes repeated signals harmless: only the first one stores the position and exits.
    if (m_exiting)
        return;
    m_exiting = true;
    StoreLastPosition();
    // Leave every modal loop (the exit question, options, About...): the
    // question's answer then counts as No.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    // exit() rather than quit(): quit() would first try to close the windows.
    QCoreApplication::exit(0);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Once m_exiting is set, the close goes ahead without asking again; quit() then ends the event
    // loop.
    if (m_exiting || FormClose()) {
        event->accept();
        m_exiting = true;
        QApplication::quit();
    } else {
        event->ignore();
    }
}

void TfrmMain::acExitExecute()
{
    if (!askQuit())
        return;
    // Leaves at once: the last position is not stored on this path.
    m_exiting = true;
    // The flag set above lets the close event that quit() causes pass without a second question.
    QApplication::quit();
}

void TfrmMain::acHelpExecute()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(vAppPath + UserGuideFile(vInterfaceLang)));
}

QString TfrmMain::UserGuideFile(int interfaceLang)
{
    // The English guide when it is there; the Vietnamese one otherwise.
    if (interfaceLang == 1 && QFileInfo::exists(vAppPath + "UserGuide.en.pdf"))
        return QStringLiteral("UserGuide.en.pdf");
    return QStringLiteral("UserGuide.pdf");
}

void TfrmMain::acUpdateInfoExecute()
{
    QDesktopServices::openUrl(QUrl(ProgramWebPage()));
}

void TfrmMain::tiMainTrayClick()
{
    // A hidden window is shown as it was, and a minimized one is maximized and raised. A window
    // that is visible and not minimized is left alone.
    if (isHidden())
        show();
    else if (isMinimized()) {
        showMaximized();
        activateWindow();
        raise();
    }
}

void TfrmMain::BringToFront()
{
    // Unlike the tray click, this also activates and raises a window that is already visible.
    if (isMinimized() || isHidden())
        showMaximized();
    activateWindow();
    raise();
}

void TfrmMain::ApplyOptions()
{
    // New colours or font: the same sutta composed again, where the reader is.
    Reader->RenderAgain();
}

// look:
static QString skinFile() { return vAppPath + "AllSkins.skinres"; }

void TfrmMain::BuildSkinList()
{
    // Without a skin file the list stays empty and the platform look stays.
    {
        // The blocker stops clear() and addItems() from emitting index changes while the list is
        // refilled; -1 leaves nothing selected.
        const QSignalBlocker quiet(bcbInterface);
        bcbInterface->clear();
        bcbInterface->addItems(SkinNames(skinFile()));
        bcbInterface->setCurrentIndex(-1);
    }
    // Connected only after the list is filled, so the setCurrentIndex below applies the stored
    // skin through bcbInterfaceChange.
    connect(bcbInterface, &QComboBox::currentIndexChanged, this, &TfrmMain::bcbInterfaceChange);
    if (frmTevakaDM)
        frmTevakaDM->ReadActiveStyle();
    else
        TSettingsRecord().ReadActiveStyle();
    if (InterfaceDM)
        InterfaceDM->SetSkinCaptionFont("Segoe UI", 10);
    // Position 0 (or one past the list) selects nothing, so nothing is applied.
    if (vGlobalActiveStyle >= 1 && vGlobalActiveStyle <= bcbInterface->count())
        bcbInterface->setCurrentIndex(vGlobalActiveStyle - 1);
}

void TfrmMain::bcbInterfaceChange()
{
    // Index -1 means no selection, so nothing is loaded or stored.
    if (bcbInterface->currentIndex() < 0)
        return;
    const QString name = bcbInterface->currentText();
    // The skin is applied only if it loaded; the window fonts are reapplied either way.
    if (InterfaceDM && InterfaceDM->LoadUserSkin(skinFile(), name))
        InterfaceDM->ApplyUserSkin();
    ApplyWindowFonts(this);
    // Stored 1-based, so that 0 can mean "no skin".
    vGlobalActiveStyle = bcbInterface->currentIndex() + 1;
    vGlobalActiveName = name;
    TSettingsRecord().WirteActiveStyle();
}

void TfrmMain::BuildLanguageList()
{
    TLanguageManager &languages = LangManager();
    languages.SetDefaultLanguageID(1066);
    languages.ScanForLangFiles(vAppPath, "*.lng");
    {
        const QSignalBlocker quiet(bcbLanguage);
        bcbLanguage->clear();
        for (int i = 0; i < languages.LanguageCount(); ++i)
            bcbLanguage->addItem(languages.LanguageNames(i));
        bcbLanguage->setCurrentIndex(-1);
    }
    lcMain = new TLanguageController(this);
    // Every change of selection goes through acChangeLangExecute, including the setCurrentIndex
    // just below.
    connect(bcbLanguage, &QComboBox::currentIndexChanged, acChangeLang, &QAction::trigger);
    // Vietnamese (0) is always selectable. English (1) is selected only if a second entry exists;
    // otherwise the combo stays at -1.
    if (vInterfaceLang == 0 || (vInterfaceLang == 1 && bcbLanguage->count() > 1))
        bcbLanguage->setCurrentIndex(vInterfaceLang);
}

void TfrmMain::acChangeLangExecute()
{
    // An empty selection (-1) counts as position 0.
    const int position = qMax(0, bcbLanguage->currentIndex());
    LangManager().SetLanguageID(LangManager().LanguageIDs(position));
    vInterfaceLang = position;
    QtTranslation::Apply(position); // Qt's own dialogs follow
    // The Pali-name column is left as it is.
    if (position == 0 || position == 1) {
        // For example, position 0 shows the Vietnamese name column and hides the English one;
        // position 1 does the opposite.
        dbtSutas->setColumnHidden(TSuttaTreeModel::colNAME_TVC_VIE, position != 0);
        dbtSutas->setColumnHidden(TSuttaTreeModel::colNAME_TVC_ENG, position != 1);
    }
    // Stores the new position as the InterfaceLang option.
    WriteOptionInteger("InterfaceLang", position, 0);
}

void TfrmMain::acOptionExecute()
{
    TfrmOptions dialog(this);
    // Only an accepted dialog re-renders the reader; Cancel changes nothing.
    if (dialog.exec() == QDialog::Accepted)
        ApplyOptions();
}

void TfrmMain::acAboutExecute()
{
    TfrmGioithieu dialog(this);
    dialog.exec();
}

// dhammapada:
void TfrmMain::acPhapCuExecute()
{
    TfrmPhapCu window(this);
    window.exec();
}

void TfrmMain::acPopupPCExecute() { TfrmPopupTevaka::Execute(this); }

void TfrmMain::Timer1Timer()
{
    // With no settings object the popup counts as inactive with time 0; a true result from the
    // schedule shows the popup.
    if (PopupScheduleTick(vStartTime, vRunTime, frmTevakaDM && frmTevakaDM->vPopupActive,
                          frmTevakaDM ? frmTevakaDM->vPopupTime : 0))
        acPopupPC->trigger();
}
