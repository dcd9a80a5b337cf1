/*
 * A dialog over the verses of the PHAP_CU table, with two pages in a stacked widget. On the
 * slideshow page, tmSlide shows one verse at a time, picked in order or at random within
 * seFrom..seTo. On the full page, the chapter list feeds the verse cards. On first show,
 * OpenChapters fills the chapters and calls OpenVerses, and a change of chapter row runs
 * OpenVerses again. Each reload or verse change goes through CurrentVerseChanged, which resets the
 * recitation player. A recitation writes the verse's VOICE_PALI bytes to a fixed file and hands
 * that file to the player; any failure hides the player and shows a single message.
 */
#include "dhammapada/PhapCu.h"
#include "common/AppGlobals.h"
#include "data/dmTevaka.h"
#include "dhammapada/PaliVoicePlayer.h"
#include "dhammapada/ReadableColor.h"
#include "dhammapada/VerseCards.h"
#include "look/FontStyle.h"
#include "look/LanguageController.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

// DISTINCT applies to all four columns, so there is one row per distinct combination. The
// statement has no ORDER BY, so the list keeps the database's order.
const char *const TfrmPhapCu::kChaptersSQL =
    "select distinct(P.NO_CHAPTER), P.CHAPTER_PHC, P.CHAPTER_PHC_PALI, P.CHAPTER_PHC_ENG from PHAP_CU P";
// The statement has no ORDER BY; OpenVerses sorts the verses by NO_PHC afterwards.
const char *const TfrmPhapCu::kAllPhapCuSQL =
    "SELECT P.NO_PHC, P.NO_CHAPTER, P.CONTENT_PHC, P.CONTENT_PHC_PALI, P.CONTENT_PHC_ENG, P.CHAPTER_PHC, "
    "P.CHAPTER_PHC_PALI, P.CHAPTER_PHC_ENG, P.VOICE_PALI FROM PHAP_CU P where P.NO_CHAPTER = :NO_CHAPTER";
// Reads one verse by number for the slideshow.
const char *const TfrmPhapCu::kGetOnePCSQL =
    "SELECT P.NO_PHC, P.NO_CHAPTER, P.CONTENT_PHC, P.CONTENT_PHC_PALI, P.CONTENT_PHC_ENG, P.CHAPTER_PHC, "
    "P.CHAPTER_PHC_PALI, P.CHAPTER_PHC_ENG, P.VOICE_PALI FROM PHAP_CU P where P.NO_PHC = :NO_PHC";

// Columns of the chapter list, in the order of the chapters statement.
enum { colNO_CHAPTER, colCHAPTER_PHC, colCHAPTER_PHC_PALI, colCHAPTER_PHC_ENG };

// The Pali verse of the slideshow ends at this height; the translations start below it.
static constexpr int kPaliBottom = 190;
// The gap on each side of the centre line, and the margin at the page edges. Example: on an
// 800-pixel page, the Pali limit is 776 and each half's limit is 376.
static constexpr int kHalfGap = 12;

static QIcon themeIcon(const char *name, QStyle *style, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

static QLabel *makeLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

static QSpinBox *makeSpin(const char *name, int min, int max, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    // Only a finished entry counts, not every keystroke on the way to it.
    s->setKeyboardTracking(false);
    s->setFixedWidth(64);
    return s;
}

// One fixed file in the program folder, overwritten by each recitation.
QString TfrmPhapCu::VoiceFileName() { return vAppPath + "PaliVoice.mp3"; }

TfrmPhapCu::TfrmPhapCu(QWidget *owner) : QDialog(owner)
{
    setObjectName("frmPhapCu");
    setWindowTitle(QString::fromUtf8("Vui học cùng Pháp Cú"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setFont(QFont("Segoe UI", 10));
    setMinimumSize(780, 480);
    resize(1040, 660);

    tmSlide = new QTimer(this);
    tmSlide->setObjectName("tmSlide");
    connect(tmSlide, &QTimer::timeout, this, &TfrmPhapCu::tmSlideTimer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolbar();
    layout->addWidget(barPhapCu);
    pcPhapCu = new QStackedWidget(this);
    pcPhapCu->setObjectName("pcPhapCu");
    layout->addWidget(pcPhapCu, 1);
    CreateSlidePage();
    CreateAllPage();

    // Creation: the full view, the whole range, 10 seconds, the slideshow stopped.
    connect(bcTypeView, &QComboBox::currentIndexChanged, this, &TfrmPhapCu::bcTypeViewChange);
    // The handlers are connected before the starting values are set, so the setValue calls below
    // run them.
    connect(seFrom, &QSpinBox::valueChanged, this, &TfrmPhapCu::seFromChange);
    connect(seTo, &QSpinBox::valueChanged, this, &TfrmPhapCu::seToChange);
    connect(seInterval, &QSpinBox::valueChanged, this, &TfrmPhapCu::seIntervalChange);
    bcTypeView->setCurrentIndex(ViewAll);
    // Called directly because setCurrentIndex emits nothing when the index is already ViewAll.
    bcTypeViewChange();
    // seFrom is set while seTo is still 1, so the check in seFromChange keeps 1.
    seFrom->setValue(1);
    seTo->setValue(kVerseCount);
    seInterval->setValue(10);
    // Called directly so that the timer gets its interval even if no signal was emitted.
    seIntervalChange();
    // The in-order slideshow starts at the first verse of the range.
    vNumPC = seFrom->value();

    lcPhapCu = new TLanguageController(this);
}

TfrmPhapCu::~TfrmPhapCu()
{
    // Stopped so that no timeout arrives while the dialog is being destroyed.
    tmSlide->stop();
}

void TfrmPhapCu::CreateToolbar()
{
    barPhapCu = new QToolBar(this);
    barPhapCu->setObjectName("barPhapCu");
    barPhapCu->setMovable(false);
    barPhapCu->setFloatable(false);
    barPhapCu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barPhapCu->setIconSize(QSize(16, 16));
    // Disabled so the toolbar's own show/hide action can never hide it.
    barPhapCu->toggleViewAction()->setEnabled(false);

    lbTypeView = makeLabel("lbTypeView", QString::fromUtf8("Xem "), barPhapCu);
    bcTypeView = new QComboBox(barPhapCu);
    bcTypeView->setObjectName("bcTypeView");
    bcTypeView->addItems({QString::fromUtf8("Theo thứ tự"), QString::fromUtf8("Ngẫu nhiên"), QString::fromUtf8("Tất cả")});
    bcTypeView->setMinimumWidth(110);
    lbFrom = makeLabel("lbFrom", QString::fromUtf8("  Từ bài "), barPhapCu);
    seFrom = makeSpin("seFrom", 1, kVerseCount, barPhapCu);
    lbTo = makeLabel("lbTo", QString::fromUtf8(" đến "), barPhapCu);
    seTo = makeSpin("seTo", 1, kVerseCount, barPhapCu);
    bsAutoLabel = makeLabel("bsAutoLabel", QString::fromUtf8("  Tự động chuyển "), barPhapCu);
    beiAutoChange = new QCheckBox(barPhapCu);
    beiAutoChange->setObjectName("beiAutoChange");
    beiAutoChange->setChecked(true);
    lbInterval = makeLabel("lbInterval", QString::fromUtf8(" sau "), barPhapCu);
    // The interval is in seconds, from 3 to 600; seIntervalChange turns it into milliseconds.
    seInterval = makeSpin("seInterval", 3, 600, barPhapCu);
    txtSecond = makeLabel("txtSecond", QString::fromUtf8(" giây  "), barPhapCu);

    acPlay = new QAction(themeIcon("media-playback-start", style(), QStyle::SP_MediaPlay), QString::fromUtf8("Chạy"), this);
    acPlay->setObjectName("acPlay");
    acPause = new QAction(themeIcon("media-playback-pause", style(), QStyle::SP_MediaPause), QString::fromUtf8("Tạm dừng"), this);
    acPause->setObjectName("acPause");
    acStop = new QAction(themeIcon("media-playback-stop", style(), QStyle::SP_MediaStop), QString::fromUtf8("Dừng hẳn"), this);
    acStop->setObjectName("acStop");
    acPaliSpeak = new QAction(themeIcon("audio-volume-high", style(), QStyle::SP_MediaVolume), QString::fromUtf8("Đọc kệ Pali"), this);
    acPaliSpeak->setObjectName("acPaliSpeak");
    connect(acPlay, &QAction::triggered, this, &TfrmPhapCu::acPlayExecute);
    connect(acPause, &QAction::triggered, this, &TfrmPhapCu::acPauseExecute);
    connect(acStop, &QAction::triggered, this, &TfrmPhapCu::acStopExecute);
    connect(acPaliSpeak, &QAction::triggered, this, &TfrmPhapCu::acPaliSpeakExecute);

    barPhapCu->addWidget(lbTypeView);
    barPhapCu->addWidget(bcTypeView);
    barPhapCu->addWidget(lbFrom);
    barPhapCu->addWidget(seFrom);
    barPhapCu->addWidget(lbTo);
    barPhapCu->addWidget(seTo);
    barPhapCu->addWidget(bsAutoLabel);
    barPhapCu->addWidget(beiAutoChange);
    barPhapCu->addWidget(lbInterval);
    barPhapCu->addWidget(seInterval);
    barPhapCu->addWidget(txtSecond);
    barPhapCu->addAction(acPlay);
    barPhapCu->addAction(acPause);
    barPhapCu->addAction(acStop);
    // The tool buttons the toolbar made for the actions get object names of their own.
    barPhapCu->widgetForAction(acPlay)->setObjectName("btnPlay");
    barPhapCu->widgetForAction(acPause)->setObjectName("btnPause");
    barPhapCu->widgetForAction(acStop)->setObjectName("btnStop");
    // The expanding spacer pushes the recitation panel to the right end of the toolbar.
    auto *spacer = new QWidget(barPhapCu);
    spacer->setObjectName("pnlSpacer");
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barPhapCu->addWidget(spacer);
    // The recitation button and the player share one toolbar item, so each
    // shows and hides on its own at once.
    auto *pnlVoice = new QWidget(barPhapCu);
    pnlVoice->setObjectName("pnlVoice");
    auto *voice = new QHBoxLayout(pnlVoice);
    voice->setContentsMargins(0, 0, 0, 0);
    voice->setSpacing(4);
    btnVoiceSpeak = new QToolButton(pnlVoice);
    btnVoiceSpeak->setObjectName("btnVoiceSpeak");
    btnVoiceSpeak->setDefaultAction(acPaliSpeak);
    btnVoiceSpeak->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnVoiceSpeak->setAutoRaise(true);
    voice->addWidget(btnVoiceSpeak);
    mpPaliVoice = new TPaliVoicePlayer(pnlVoice);
    voice->addWidget(mpPaliVoice);
    barPhapCu->addWidget(pnlVoice);
    // A failure found later, while the file loads or plays, is handled the same way as a failure
    // at open.
    connect(mpPaliVoice, &TPaliVoicePlayer::failed, this, [this] {
        ShowPlayer(false);
        ShowVoiceFailure();
    });
}

void TfrmPhapCu::CreateSlidePage()
{
    tsSlide = new QWidget(pcPhapCu);
    tsSlide->setObjectName("tsSlide");
    // The slide page has no layout; its labels are placed by hand, so each resize must place them
    // again.
    tsSlide->installEventFilter(this);
    lcPali = makeLabel("lcPali", QString(), tsSlide);
    lcPali->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lcViet = makeLabel("lcViet", QString(), tsSlide);
    lcViet->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lcEnglish = makeLabel("lcEnglish", QString(), tsSlide);
    lcEnglish->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbPham = makeLabel("lbPham", QString(), tsSlide);
    // Plain text keeps verse text from being read as rich text. The labels stay hidden until the
    // first verse is shown.
    for (QLabel *l : {lcPali, lcViet, lcEnglish, lbPham}) {
        l->setTextFormat(Qt::PlainText);
        l->setProperty("tag", 2);
        l->setVisible(false);
    }
    lbPham->setProperty("tag", 11);
    // The translations and the reference are italic; the Pali line is not.
    for (QLabel *l : {lcViet, lcEnglish, lbPham}) {
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }
    pcPhapCu->addWidget(tsSlide);
}

void TfrmPhapCu::CreateAllPage()
{
    tsAll = new QWidget(pcPhapCu);
    tsAll->setObjectName("tsAll");
    auto *layout = new QVBoxLayout(tsAll);
    layout->setContentsMargins(0, 0, 0, 0);
    splAll = new QSplitter(Qt::Horizontal, tsAll);
    splAll->setObjectName("splAll");
    splAll->setChildrenCollapsible(false);
    layout->addWidget(splAll);

    auto *pnlChapters = new QWidget(splAll);
    pnlChapters->setObjectName("pnlChapters");
    auto *left = new QVBoxLayout(pnlChapters);
    left->setContentsMargins(2, 2, 0, 2);
    left->setSpacing(2);
    // Four columns, in the order of the chapters statement; OpenChapters fills them.
    qryChapters = new QStandardItemModel(0, 4, this);
    qryChapters->setObjectName("qryChapters");
    qryChapters->setHorizontalHeaderLabels({"STT", "CHAPTER_PHC", "CHAPTER_PHC_PALI", "CHAPTER_PHC_ENG"});
    gChapters = new QTableView(pnlChapters);
    gChapters->setObjectName("gChapters");
    gChapters->setModel(qryChapters);
    gChapters->horizontalHeader()->setVisible(false);
    gChapters->verticalHeader()->setVisible(false);
    gChapters->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected, but only the current row drives the verse list.
    gChapters->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gChapters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gChapters->setShowGrid(false);
    gChapters->setWordWrap(false);
    // The Pali chapter name is always hidden. FormShow hides one of the other two name columns by
    // interface language.
    gChapters->setColumnHidden(colCHAPTER_PHC_PALI, true);
    gChapters->horizontalHeader()->setStretchLastSection(true);
    gChapters->setColumnWidth(colNO_CHAPTER, 30);
    // The slot takes no arguments, so the row indices of the signal are dropped. OpenVerses reads
    // the current index itself.
    connect(gChapters->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmPhapCu::OpenVerses);
    left->addWidget(gChapters, 1);
    // A child of the viewport, so it sits over the empty grid.
    lbNoChapters = makeLabel("lbNoChapters", QString::fromUtf8("Không có ghi chép nào!"), gChapters->viewport());
    lbNoChapters->setAlignment(Qt::AlignCenter);
    lbNoChapters->setGeometry(0, 10, 250, 24);
    lbNoChapters->setVisible(false);

    navChapters = new QToolBar(pnlChapters);
    navChapters->setObjectName("navChapters");
    navChapters->setIconSize(QSize(16, 16));
    auto nav = [&](const char *name, const char *icon, QStyle::StandardPixmap fallback, const char *hint,
                   std::function<void()> go) {
        QAction *a = navChapters->addAction(themeIcon(icon, style(), fallback), QString::fromUtf8(hint));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, go);
        return a;
    };
    // Out-of-range rows are ignored. Example: Prior on row 0 asks for -1 and does nothing; Next
    // with no current row asks for -1 + 1 = 0 and selects the first row.
    auto moveTo = [this](int row) {
        if (row >= 0 && row < qryChapters->rowCount())
            gChapters->setCurrentIndex(qryChapters->index(row, colNO_CHAPTER));
    };
    nav("acChapterFirst", "go-first", QStyle::SP_MediaSkipBackward, "Đầu tiên", [moveTo] { moveTo(0); });
    nav("acChapterPrior", "go-previous", QStyle::SP_ArrowLeft, "Trước", [this, moveTo] {
        moveTo(gChapters->currentIndex().row() - 1);
    });
    nav("acChapterNext", "go-next", QStyle::SP_ArrowRight, "Sau", [this, moveTo] {
        moveTo(gChapters->currentIndex().row() + 1);
    });
    nav("acChapterLast", "go-last", QStyle::SP_MediaSkipForward, "Cuối", [this, moveTo] {
        moveTo(qryChapters->rowCount() - 1);
    });
    // Refreshing reloads the list but keeps the chapter that was current.
    nav("acChapterRefresh", "view-refresh", QStyle::SP_BrowserReload, "Làm mới", [this] { OpenChapters(); });
    left->addWidget(navChapters);

    gAllPhapCu = new TVerseCards(splAll);
    ppVerse = new QMenu(this);
    ppVerse->setObjectName("ppVerse");
    ppVerse->addAction(acPaliSpeak);
    // The verse cards' context menu offers the recitation action.
    gAllPhapCu->ContextMenu = ppVerse;
    connect(gAllPhapCu, &TVerseCards::currentChanged, this, &TfrmPhapCu::CurrentVerseChanged);

    splAll->addWidget(pnlChapters);
    splAll->addWidget(gAllPhapCu);
    // Extra width goes to the verse cards, not the chapter list.
    splAll->setStretchFactor(1, 1);
    splAll->setSizes({250, 790});
    pcPhapCu->addWidget(tsAll);
}

void TfrmPhapCu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs FormShow only on the first show; later shows keep the loaded data.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmPhapCu::FormShow()
{
    // The fonts are applied before the colours and the data, so the italics below are not
    // overwritten.
    ApplyWindowFonts(this);
    // The reference line keeps its designed italics under the accent font.
    QFont f = lbPham->font();
    f.setItalic(true);
    lbPham->setFont(f);
    ColourSlideLabels();
    OpenChapters();
    // Interface 0 shows CHAPTER_PHC and 1 shows CHAPTER_PHC_ENG. Any other value hides both,
    // leaving only the number.
    gChapters->setColumnHidden(colCHAPTER_PHC, vInterfaceLang != 0);
    gChapters->setColumnHidden(colCHAPTER_PHC_ENG, vInterfaceLang != 1);
}

void TfrmPhapCu::ColourSlideLabels()
{
    const QColor background = tsSlide->palette().color(QPalette::Window);
    // Each label's colour is passed through ReadableColor with the slide page's background.
    auto colour = [&](QLabel *l, const QColor &c) { SetTextColour(l, ReadableColor(c, background)); };
    colour(lcPali, kMaroon);
    colour(lbPham, lbPham->palette().color(QPalette::WindowText));
}

void TfrmPhapCu::OpenChapters()
{
    // Keeps the number of the current chapter, or 0 when there is none. Example: chapter 5 is
    // current; after the reload, whichever row holds chapter 5 is selected. If no row matches, row
    // 0 is.
    const int keep = gChapters->currentIndex().isValid()
                         ? qryChapters->item(gChapters->currentIndex().row(), colNO_CHAPTER)->data(Qt::DisplayRole).toInt()
                         : 0;
    // While the rows are removed and reselected, currentRowChanged fires; this flag makes those
    // calls to OpenVerses return at once. The single call at the end then loads the verses.
    m_loadingChapters = true;
    qryChapters->removeRows(0, qryChapters->rowCount());
    // Without an open database, the list stays empty and the empty-list label shows.
    if (frmTevakaDM && frmTevakaDM->dbTevaka.isOpen()) {
        QSqlQuery query(frmTevakaDM->dbTevaka);
        query.setForwardOnly(true);
        if (query.exec(QString::fromLatin1(kChaptersSQL))) {
            while (query.next()) {
                QList<QStandardItem *> row;
                for (int c = 0; c < 4; ++c)
                    row << new QStandardItem(query.value(c).toString());
                // The number is stored as an int, so the comparisons with keep are numeric.
                row[colNO_CHAPTER]->setData(query.value(0).toInt(), Qt::DisplayRole);
                row[colNO_CHAPTER]->setTextAlignment(Qt::AlignCenter);
                qryChapters->appendRow(row);
            }
        }
    }
    lbNoChapters->setVisible(qryChapters->rowCount() == 0);
    int row = 0;
    for (int r = 0; r < qryChapters->rowCount(); ++r)
        if (qryChapters->item(r, colNO_CHAPTER)->data(Qt::DisplayRole).toInt() == keep)
            row = r;
    // With no rows there is no current index; OpenVerses then loads nothing.
    if (qryChapters->rowCount() > 0)
        gChapters->setCurrentIndex(qryChapters->index(row, colNO_CHAPTER));
    m_loadingChapters = false;
    // Called even when the selection did not change, since that case emits no signal.
    OpenVerses();
}

void TfrmPhapCu::OpenVerses()
{
    if (m_loadingChapters)
        return;
    QList<TVerse> verses;
    const QModelIndex current = gChapters->currentIndex();
    // With no current chapter or no database, an empty list is set, which clears the cards.
    if (current.isValid() && frmTevakaDM && frmTevakaDM->dbTevaka.isOpen()) {
        QSqlQuery query(frmTevakaDM->dbTevaka);
        query.setForwardOnly(true);
        if (query.prepare(QString::fromLatin1(kAllPhapCuSQL))) {
            query.bindValue(":NO_CHAPTER", qryChapters->item(current.row(), colNO_CHAPTER)->data(Qt::DisplayRole).toInt());
            if (query.exec())
                while (query.next())
                    verses << ReadVerse(query);
        }
    }
    std::sort(verses.begin(), verses.end(), [](const TVerse &a, const TVerse &b) { return a.NO_PHC < b.NO_PHC; });
    gAllPhapCu->SetVerses(verses);
    // The new verse list may change the current verse, so the recitation state is reset again.
    CurrentVerseChanged();
}

void TfrmPhapCu::CurrentVerseChanged()
{
    // Any change of verse drops the loaded recording and hides the player. Recitation is enabled
    // only in the full view, for a verse that has voice data.
    mpPaliVoice->Close();
    ShowPlayer(false);
    const TVerse *verse = gAllPhapCu->CurrentVerse();
    acPaliSpeak->setEnabled(bcTypeView->currentIndex() == ViewAll && verse && !verse->VOICE_PALI.isEmpty());
}

void TfrmPhapCu::ShowPlayer(bool shown) { mpPaliVoice->setVisible(shown); }

// isHidden tests the widget's own flag, so it is true even while the toolbar or dialog is hidden.
bool TfrmPhapCu::PlayerShown() const { return !mpPaliVoice->isHidden(); }

// A widget placed with QToolBar::addWidget is shown and hidden through the action that holds it,
// not through the widget itself.
static void setShown(QToolBar *bar, QWidget *w, bool shown)
{
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == w)
            a->setVisible(shown);
}

void TfrmPhapCu::bcTypeViewChange()
{
    // The full view hides the slideshow controls and shows the recitation button. The player
    // reappears only if it still holds a file.
    const bool all = bcTypeView->currentIndex() == ViewAll;
    pcPhapCu->setCurrentWidget(all ? tsAll : tsSlide);
    for (QWidget *w : std::initializer_list<QWidget *>{lbFrom, seFrom, lbTo, seTo, bsAutoLabel, beiAutoChange,
                                                       lbInterval, seInterval, txtSecond})
        setShown(barPhapCu, w, !all);
    for (QAction *a : {acPlay, acPause, acStop})
        a->setVisible(!all);
    btnVoiceSpeak->setVisible(all);
    const TVerse *verse = gAllPhapCu->CurrentVerse();
    acPaliSpeak->setEnabled(all && verse && !verse->VOICE_PALI.isEmpty());
    ShowPlayer(all && mpPaliVoice->HasFile());
    // The slideshow timer goes on as it was.
}

void TfrmPhapCu::seFromChange()
{
    // Example: seTo = 20 and seFrom is set to 25, so seFrom goes back to 1. Then, in order mode,
    // vNumPC also becomes 1.
    if (seFrom->value() > seTo->value())
        seFrom->setValue(1); // runs this handler again with 1
    if (bcTypeView->currentIndex() == ViewInOrder)
        vNumPC = seFrom->value();
}

void TfrmPhapCu::seToChange()
{
    // Example: seFrom = 30 and seTo is set to 10, so seTo is raised to 30.
    if (seTo->value() < seFrom->value())
        seTo->setValue(seFrom->value());
}

// Seconds to milliseconds: 10 becomes 10000.
void TfrmPhapCu::seIntervalChange() { tmSlide->setInterval(seInterval->value() * 1000); }

int TfrmPhapCu::NextVerseNumber()
{
    // The random mode draws from seFrom..seTo through RandomVerse.
    if (bcTypeView->currentIndex() == ViewRandom)
        return RandomVerse(seFrom->value(), seTo->value());
    // The in-order mode returns vNumPC and then advances it, wrapping only after kVerseCount.
    // Example: at kVerseCount it returns kVerseCount, and the next call returns 1.
    const int v = vNumPC;
    vNumPC = vNumPC < kVerseCount ? vNumPC + 1 : 1;
    return v;
}

void TfrmPhapCu::ShowNextVerse()
{
    TVerse verse;
    // If the read fails, the previous verse stays on screen, but vNumPC has already moved on.
    if (!ReadOneVerse(QString::fromLatin1(kGetOnePCSQL), NextVerseNumber(), verse))
        return;
    ShownVerse = verse;
    lcPali->setText(verse.CONTENT_PHC_PALI);
    lcViet->setText(verse.CONTENT_PHC);
    lcEnglish->setText(verse.CONTENT_PHC_ENG);
    lbPham->setText(VerseReference(verse, vInterfaceLang));
    for (QLabel *l : {lcPali, lcViet, lcEnglish, lbPham})
        l->setVisible(true);
    // The label sizes depend on the new text, so they are placed again after each change.
    PlaceSlideLabels();
}

// Example: on an 800-pixel page, half = 400. The Pali line is centred with its bottom at 190. The
// Vietnamese text ends at 388 and the English starts at 412, both with their tops at 214. The
// reference starts 20 pixels below the English.
void TfrmPhapCu::PlaceSlideLabels()
{
    const int w = tsSlide->width();
    const int half = w / 2;
    FitVerseLabel(lcPali, qMax(100, w - 2 * kHalfGap));
    FitVerseLabel(lcViet, qMax(50, half - 2 * kHalfGap));
    FitVerseLabel(lcEnglish, qMax(50, half - 2 * kHalfGap));
    FitVerseLabel(lbPham, qMax(50, half - 2 * kHalfGap));
    lcPali->move(half - lcPali->width() / 2, kPaliBottom - lcPali->height());
    const int top = kPaliBottom + 24;
    lcEnglish->move(half + kHalfGap, top);
    lcViet->move(half - lcViet->width() - kHalfGap, top);
    lbPham->move(lcEnglish->x(), lcEnglish->y() + lcEnglish->height() + 20);
}

bool TfrmPhapCu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsSlide && event->type() == QEvent::Resize)
        PlaceSlideLabels();
    // The base filter's result is returned, so the resize still reaches the page.
    return QDialog::eventFilter(watched, event);
}

void TfrmPhapCu::tmSlideTimer()
{
    // While the box is unchecked, the timer keeps running but the current verse stays.
    if (tmSlide->isActive() && beiAutoChange->isChecked())
        ShowNextVerse();
}

void TfrmPhapCu::acPlayExecute()
{
    // One verse is shown at once, then one each interval; start restarts a timer that is already
    // running.
    ShowNextVerse();
    tmSlide->start();
}

void TfrmPhapCu::acPauseExecute() { tmSlide->stop(); }

void TfrmPhapCu::acStopExecute()
{
    tmSlide->stop();
    // Stop resets the order to verse 1; Pause keeps it.
    vNumPC = 1;
}

void TfrmPhapCu::acPaliSpeakExecute()
{
    const TVerse *verse = gAllPhapCu->CurrentVerse();
    if (!verse || verse->VOICE_PALI.isEmpty())
        return;
    // The player lets the previous file go before that file is overwritten.
    mpPaliVoice->Close();
    ShowPlayer(true);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a partial
    // write never replaces the previous recording.
    QSaveFile file(VoiceFileName());
    // The write counts only if every byte was written and the commit succeeded.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(verse->VOICE_PALI) == verse->VOICE_PALI.size()
                         && file.commit();
    // Either a failed write or the lack of an audio output hides the player and reports the
    // failure.
    if (!written || !mpPaliVoice->Open(VoiceFileName())) {
        ShowPlayer(false);
        ShowVoiceFailure();
    }
}

void TfrmPhapCu::ShowVoiceFailure()
{
    // While a failure message exists, further failures show nothing more.
    if (msgPaliVoice)
        return;
    // Vietnamese in both interfaces. Not modal to the program, so a failure
    // reported while the player runs never stacks event loops.
    msgPaliVoice = new QMessageBox(QMessageBox::NoIcon, "Tevaka", QString::fromUtf8("Không đọc được!"), QMessageBox::Ok, this);
    msgPaliVoice->setObjectName("msgPaliVoice");
    msgPaliVoice->setAttribute(Qt::WA_DeleteOnClose);
    msgPaliVoice->open();
}

void TfrmPhapCu::done(int result)
{
    // The timer and playback are stopped before the dialog closes, so neither runs on behind it.
    tmSlide->stop();
    mpPaliVoice->Close();
    QDialog::done(result);
}
