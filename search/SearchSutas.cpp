/*
 * Runs the sutta search window. A search takes one of three routes: it asks the shared TSuttaTexts
 * store at once, waits for the store's build while the progress bar follows its signals, or falls
 * back to SuttaSearch::Scan over the database. Every route ends in ShowResult, which fills
 * TSearchResultModel and makes the first row current. The grid's currentRowChanged then calls
 * OpenResult, which switches the collection, locates the sutta in the tree and highlights the
 * typed text on its page. vIsLoadData blocks that opening while a search runs, and m_pending holds
 * the one search waiting for texts.
 */
#include "search/SearchSutas.h"

#include "app/Main.h"
#include "common/HtmlView.h"
#include "data/dmTevaka.h"
#include "look/LanguageController.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "search/SuttaTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The progress bar's range while the suttas are examined.
constexpr int kProgressMax = 400;

// Picks the English text when vInterfaceLang is 1 and the Vietnamese text for every other value.
QString tx(const char *vi, const char *en)
{
    return vInterfaceLang == 1 ? QString::fromUtf8(en) : QString::fromUtf8(vi);
}

// The reading language from frmTevakaDM, or 1 when it does not exist. LoadSutas,
// KeepTextsAfterFirstPage and the diacritics box all ask here, so each keys the texts by the same
// language.
int readingLanguage()
{
    return frmTevakaDM ? frmTevakaDM->vLanguageSutta : 1;
}

// Cells with vertical grid lines; the passage shows its occurrence in bold.
class TSearchCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The length of the occurrence at the start of the passage, from HitLengthRole. It is zero
        // for every column except the passage, so those cells take the standard painting.
        const int hit = index.data(TSearchResultModel::HitLengthRole).toInt();
        if (hit <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            QStyleOptionViewItem opt = option;
            // The style draws background, selection and focus with the text removed, so the text
            // can then be drawn over them in two fonts.
            initStyleOption(&opt, index);
            const QString text = opt.text;
            opt.text.clear();
            const QWidget *w = opt.widget;
            QStyle *style = w ? w->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
            // The text rectangle, narrowed by 2 pixels on each side to leave room beside the grid
            // line.
            const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 0, -2, 0);
            painter->save();
            painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
            QFont bold = opt.font;
            bold.setBold(true);
            // The occurrence in bold, cut with an ellipsis when it alone is wider than the cell.
            const QString head = QFontMetrics(bold).elidedText(text.left(hit), Qt::ElideRight, r.width());
            painter->setFont(bold);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, head);
            const int used = QFontMetrics(bold).horizontalAdvance(head);
            // The rest follows only when the bold part fitted whole. For a hit of 4 in "abcd efg",
            // " efg" starts where "abcd" ended, in the normal font and elided to the remaining
            // width.
            if (used < r.width() && head == text.left(hit)) {
                const QRect rest = r.adjusted(used, 0, 0, 0);
                painter->setFont(opt.font);
                painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                                  QFontMetrics(opt.font).elidedText(text.mid(hit), Qt::ElideRight, rest.width()));
            }
            painter->restore();
        }
        // Every cell, plain or not, gets a line down its right edge, which stands in for the grid
        // the view has switched off.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

// --- result table

TSearchResultModel::TSearchResultModel(QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName("mdSearchResult");
    // Captions are indexed by Column; colID_TVT gets none here and stays empty unless
    // setHeaderData gives one.
    m_captions[colID_TVK] = QString::fromUtf8("Bộ Kinh");
    m_captions[colID_TVC] = QString::fromUtf8("STT");
    m_captions[colNUMBER_TVC] = QString::fromUtf8("Bài kinh số");
    m_captions[colNAME_TVC_VIE] = QString::fromUtf8("Tên bài kinh");
    m_captions[colSAMPLE_TEXT] = QString::fromUtf8("Đoạn văn có từ cần tìm");
}

void TSearchResultModel::setRows(const QList<SuttaSearch::Row> &rows)
{
    // A full reset makes views drop their selection and current index, so ShowResult sets the
    // current row afresh after each search.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QString TSearchResultModel::CollectionName(int idTvk)
{
    // Vietnamese in both interfaces, like the sutta names beside them.
    switch (idTvk) {
    case 1: return QString::fromUtf8("Trường Bộ");
    case 2: return QString::fromUtf8("Trung Bộ");
    case 3: return QString::fromUtf8("Tăng Chi Bộ");
    case 4: return QString::fromUtf8("Tương Ưng Bộ");
    case 5: return QString::fromUtf8("Tiểu Bộ");
    // Any other id shows as its number.
    default: return QString::number(idTvk);
    }
}

int TSearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TSearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QVariant TSearchResultModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give nothing, which guards against an index held from before a reset.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SuttaSearch::Row &r = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        // The collection column gives no tooltip; the other shown columns give their value as
        // tooltip too.
        case colID_TVK: return role == Qt::DisplayRole ? CollectionName(r.idTvk) : QVariant();
        case colID_TVT: return r.idTvt;
        case colID_TVC: return r.idTvc;
        case colNUMBER_TVC: return r.numberTvc;
        case colNAME_TVC_VIE: return r.nameVie;
        case colSAMPLE_TEXT: return r.sample;
        default: return {};
        }
    }
    if (role == Qt::ForegroundRole && index.column() == colID_TVK)
        return QColor(128, 128, 128); // the colour value 8421504
    // HitLengthRole is answered only for the passage column, so the delegate paints every other
    // cell the standard way.
    if (role == HitLengthRole && index.column() == colSAMPLE_TEXT)
        return r.hitLength;
    return {};
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions come from m_captions; everything else falls back to the
    // base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colCount)
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TSearchResultModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Only EditRole on a horizontal section within the columns is kept; headerDataChanged makes
    // the header repaint that section.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= colCount)
        return false;
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

// --- result list

void TSearchGrid::setEmptyText(const QString &text)
{
    m_emptyText = text;
    // Repaints so that a new text shows at once when the list is empty.
    viewport()->update();
}

void TSearchGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The text is drawn only when there is no model or it has no row, over the normal painting and
    // 8 pixels below the top.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

// --- window

void TfrmSearchSutas::Open(TfrmMain *main)
{
    try {
        // A window with the object name the constructor sets is the existing one, and finding it
        // keeps at most one search window.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSearchSutas")) {
                if (w->isMinimized())
                    w->showNormal();
                // Brought forward too, so the command never seems to do nothing.
                w->raise();
                w->activateWindow();
                return;
            }
        // Parented to main but a separate window. WA_DeleteOnClose frees it on close, and the next
        // call then creates a new one.
        auto *window = new TfrmSearchSutas(main);
        window->show();
    } catch (...) {
        // Opening the window never disturbs the main window.
    }
}

void TfrmSearchSutas::KeepTextsAfterFirstPage(TfrmMain *main)
{
    // The connection is kept in a shared pointer that the lambda captures, so the lambda can
    // disconnect itself. The build therefore starts on the first pageComplete only.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(main->Reader, &TReaderCommands::pageComplete, main, [once] {
        QObject::disconnect(*once);
        // The language is read when the page completes, not when KeepTextsAfterFirstPage is
        // called.
        TSuttaTexts::Shared()->startBuild(readingLanguage());
    });
}

TfrmSearchSutas::TfrmSearchSutas(TfrmMain *main) : QWidget(main, Qt::Window), m(main)
{
    // This is the object name Open looks for.
    setObjectName("frmSearchSutas");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Tìm kiếm bài kinh có từ ngữ..."));
    setFont(QFont("Tahoma", 8));
    resize(624, 262);
    setMinimumSize(300, 200);

    acSearch = new QAction(QIcon::fromTheme("edit-find", style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                           QString::fromUtf8("Tìm kiếm"), this);
    acSearch->setObjectName("acSearch");
    acClear = new QAction(QIcon::fromTheme("edit-clear", style()->standardIcon(QStyle::SP_DialogResetButton)),
                          QString::fromUtf8("Xóa"), this);
    acClear->setObjectName("acClear");

    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    edSearchText = new QLineEdit(this);
    edSearchText->setObjectName("edSearchText");
    edSearchText->setFixedWidth(300);
    top->addWidget(edSearchText);
    // Each tool button shows only its action's icon and takes its text, enabled state and
    // triggering from that action.
    auto button = [&](QAction *a, const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        top->addWidget(b);
        return b;
    };
    btnSearch = button(acSearch, "btnSearch");
    btnClear = button(acClear, "btnClear");
    cbIgnoreDiacritics = new QCheckBox(QString::fromUtf8("Không phân biệt dấu"), this);
    cbIgnoreDiacritics->setObjectName("cbIgnoreDiacritics");
    top->addWidget(cbIgnoreDiacritics);
    top->addStretch(1);
    pbSearch = new QProgressBar(this);
    pbSearch->setObjectName("pbSearch");
    pbSearch->setFixedWidth(150);
    pbSearch->setTextVisible(false);
    top->addWidget(pbSearch);
    lbResult = new QLabel(this);
    lbResult->setObjectName("lbResult");
    top->addWidget(lbResult);

    mdSearchResult = new TSearchResultModel(this);
    gSutas = new TSearchGrid(this);
    gSutas->setObjectName("gSutas");
    gSutas->setModel(mdSearchResult);
    gSutas->setItemDelegate(new TSearchCellDelegate(gSutas));
    gSutas->setEmptyText(QString::fromUtf8("Không có bài kinh nào !"));
    gSutas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gSutas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gSutas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gSutas->setShowGrid(false);
    gSutas->setWordWrap(false);
    gSutas->verticalHeader()->hide();
    gSutas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gSutas->verticalHeader()->setDefaultSectionSize(22);
    gSutas->horizontalHeader()->setHighlightSections(false);
    // The id and number columns stay in the model but are not shown.
    for (int c : {TSearchResultModel::colID_TVT, TSearchResultModel::colID_TVC, TSearchResultModel::colNUMBER_TVC})
        gSutas->setColumnHidden(c, true);
    gSutas->setColumnWidth(TSearchResultModel::colID_TVK, 75);
    gSutas->setColumnWidth(TSearchResultModel::colNAME_TVC_VIE, 150);
    gSutas->setColumnWidth(TSearchResultModel::colSAMPLE_TEXT, 300);
    // The last shown column, the passage, takes the remaining width.
    gSutas->horizontalHeader()->setStretchLastSection(true);

    lbFailed = new QLabel(this);
    lbFailed->setObjectName("lbFailed");
    lbFailed->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(gSutas, 1);
    layout->addWidget(lbFailed);

    connect(acSearch, &QAction::triggered, this, &TfrmSearchSutas::acSearchExecute);
    connect(acClear, &QAction::triggered, this, &TfrmSearchSutas::acClearExecute);
    // Enter runs the same search as the button.
    connect(edSearchText, &QLineEdit::returnPressed, this, [this] {
        try {
            acSearchExecute();
        } catch (...) {
            // A failure of a search started with Enter is dropped.
        }
    });
    connect(edSearchText, &QLineEdit::textChanged, this, &TfrmSearchSutas::edSearchTextChange);
    connect(cbIgnoreDiacritics, &QCheckBox::toggled, this, &TfrmSearchSutas::cbIgnoreDiacriticsChange);
    // Changing the current row, by click or keys, opens that result. vIsLoadData suppresses this
    // while a search fills or clears the model.
    connect(gSutas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!vIsLoadData && current.isValid())
                    OpenResult(current.row());
            });
    // The window follows the shared store's build signals; textsProgress and textsFinished ignore
    // them unless m_pending waits for that language.
    TSuttaTexts *texts = TSuttaTexts::Shared();
    connect(texts, &TSuttaTexts::buildProgress, this, &TfrmSearchSutas::textsProgress);
    connect(texts, &TSuttaTexts::buildFinished, this, &TfrmSearchSutas::textsFinished);

    m_language = new TLanguageController(this);
}

TfrmSearchSutas::~TfrmSearchSutas()
{
    // Restores the override cursor when the window goes while a search is still pending, since
    // SetBusy pushes one cursor per busy state.
    SetBusy(false);
}

void TfrmSearchSutas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed near the right edge of its screen, 25 pixels in and 95 down, each time it is shown.
    if (QScreen *screen = this->screen())
        move(screen->geometry().width() - width() - 25, 95);
    // The bar and the count stay hidden until a search shows them.
    pbSearch->hide();
    lbResult->hide();
}

void TfrmSearchSutas::closeEvent(QCloseEvent *event)
{
    // Closing drops any pending search and empties the results; the stored search string and its
    // folded flag are cleared too.
    CloseResult();
    m->vFindSuttaStr.clear();
    m->vFindSuttaFolded = false;
    QWidget::closeEvent(event);
}

void TfrmSearchSutas::SetBusy(bool busy)
{
    // Repeated calls with the same value do nothing, so override cursors are pushed and restored
    // in pairs.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmSearchSutas::acSearchExecute()
{
    // A text that trims to empty clears the results instead of searching.
    if (SuttaSearch::TrimQuery(edSearchText->text()).isEmpty())
        CloseResult();
    else
        LoadSutas();
}

void TfrmSearchSutas::acClearExecute()
{
    edSearchText->clear();
    CloseResult();
}

void TfrmSearchSutas::edSearchTextChange(const QString &text)
{
    // Only an emptied box clears the stored search string; other edits keep it until the next
    // search.
    if (SuttaSearch::TrimQuery(text).isEmpty()) {
        m->vFindSuttaStr.clear();
        m->vFindSuttaFolded = false;
    }
}

void TfrmSearchSutas::cbIgnoreDiacriticsChange(bool on)
{
    // The folded copy is made only once somebody asks for it.
    if (on)
        TSuttaTexts::Shared()->startBuild(readingLanguage(), true);
}

void TfrmSearchSutas::CloseResult()
{
    // With m_pending reset, a build that finishes later is ignored.
    m_pending = Pending();
    vIsLoadData = false;
    mdSearchResult->clear();
    lbResult->hide();
    lbFailed->hide();
    pbSearch->hide();
    SetBusy(false);
}

void TfrmSearchSutas::LoadSutas()
{
    SetBusy(true);
    pbSearch->setRange(0, kProgressMax);
    pbSearch->setValue(0);
    pbSearch->show();
    vIsLoadData = true;
    // The query is trimmed once and stored, with the folded flag, before any route runs, so every
    // route searches the same text.
    const QString q = SuttaSearch::TrimQuery(edSearchText->text());
    const bool folded = cbIgnoreDiacritics->isChecked();
    const int lang = readingLanguage();
    m->vFindSuttaStr = q;
    m->vFindSuttaFolded = folded;
    mdSearchResult->clear();
    lbResult->hide();
    lbFailed->hide();
    // Any search still waiting for texts is forgotten, since this one replaces it.
    m_pending = Pending();

    TSuttaTexts *texts = TSuttaTexts::Shared();
    // Three routes: kept texts answer at once, a failed build or a missing data module means a
    // direct scan, and otherwise the search waits for the build.
    if (texts->ready(lang, folded)) {
        const SuttaSearch::Result result = texts->search(lang, q, folded);
        // Just before the bar is hidden, it shows the number of kept texts, capped at
        // kProgressMax.
        pbSearch->setValue(qMin(texts->count(lang), kProgressMax));
        ShowResult(result);
    } else if (texts->state(lang) == TSuttaTexts::State::Failed || !frmTevakaDM) {
        // Without kept texts, the straightforward scan on the program's connection.
        SuttaSearch::Result result;
        // With no data module the result stays empty and the list shows its empty text.
        if (frmTevakaDM)
            result = SuttaSearch::Scan(frmTevakaDM->dbTevaka, q, lang, [this](int examined) {
                pbSearch->setValue(qMin(examined, kProgressMax));
                pbSearch->repaint();
            });
        ShowResult(result);
    } else {
        // The texts are being kept: the search runs when they are ready, and
        // the progress bar follows the build meanwhile.
        m_pending = {q, lang, folded};
        texts->startBuild(lang, folded);
    }
}

void TfrmSearchSutas::textsProgress(int lang, int done, int total)
{
    // lang is -1 when nothing is pending, so the progress of builds nobody waits for is ignored,
    // as is a total of zero.
    if (m_pending.lang != lang || total <= 0)
        return;
    // The range follows the build's total; with a total of 120 and 30 done, the bar is a quarter
    // full.
    pbSearch->setRange(0, total);
    pbSearch->setValue(qMin(done, total));
}

void TfrmSearchSutas::textsFinished(int lang)
{
    if (m_pending.lang != lang)
        return;
    TSuttaTexts *texts = TSuttaTexts::Shared();
    // The state is asked for the pending folded flag, so a folded search whose plain texts finish
    // first still reads Building.
    const TSuttaTexts::State state = texts->state(lang, m_pending.folded);
    if (state == TSuttaTexts::State::Building)
        return; // the texts are there, their folded copy is on its way
    // The box may have changed since; the pending search is the one to run.
    const Pending p = m_pending;
    m_pending = Pending();
    // Ready texts are searched with the stored query and flag. Any other state, failure included,
    // goes to the scan while a data module exists.
    if (state == TSuttaTexts::State::Ready) {
        pbSearch->setRange(0, kProgressMax);
        pbSearch->setValue(qMin(texts->count(lang), kProgressMax));
        ShowResult(texts->search(lang, p.query, p.folded));
    } else if (frmTevakaDM) {
        ShowResult(SuttaSearch::Scan(frmTevakaDM->dbTevaka, p.query, lang, [this](int examined) {
            pbSearch->setValue(qMin(examined, kProgressMax));
            pbSearch->repaint();
        }));
    }
}

void TfrmSearchSutas::ShowResult(const SuttaSearch::Result &result)
{
    mdSearchResult->setRows(result.rows);
    // vIsLoadData is cleared before the current row is set, so the currentRowChanged from
    // setCurrentIndex opens the first result.
    vIsLoadData = false;
    // With no rows, OpenResult(-1) opens nothing and only highlights the typed text on the page
    // already shown.
    if (result.rows.isEmpty())
        OpenResult(-1);
    else
        gSutas->setCurrentIndex(mdSearchResult->index(0, TSearchResultModel::colNAME_TVC_VIE));
    SetBusy(false);
    pbSearch->hide();
    // The count label follows the interface language through tx, and the failed-count label
    // chooses the same way.
    lbResult->setText(tx("Kết quả tìm kiếm: ", "Result: ") + QString::number(result.rows.size()));
    lbResult->show();
    // The failed label appears only when some suttas could not be examined; CloseResult and
    // LoadSutas hide it again.
    if (result.failed > 0) {
        lbFailed->setText(vInterfaceLang == 1
                              ? QStringLiteral("Suttas that could not be searched: %1").arg(result.failed)
                              : QString::fromUtf8("Không tìm được trong %1 bài kinh.").arg(result.failed));
        lbFailed->show();
    }
}

void TfrmSearchSutas::OpenResult(int row)
{
    // The current sutta before any change decides whether the highlight can be drawn now or must
    // wait for a new page.
    const int before = m->CurrentTVC();
    if (row >= 0 && row < mdSearchResult->rowCount()) {
        const SuttaSearch::Row &r = mdSearchResult->row(row);
        // The order follows idTvk 1 to 5, so idTvk 3 triggers books[2]; the collection switches
        // only when it differs from the shown one.
        QAction *books[] = {m->acDN, m->acMN, m->acAN, m->acSN, m->acKN};
        if (r.idTvk >= 1 && r.idTvk <= 5 && m->vTevakaBook != r.idTvk)
            books[r.idTvk - 1]->trigger();
        // Locating the sutta in the tree may change the current sutta, and the check below tells
        // whether it did.
        m->SuttaTree->Locate(r.idTvc);
    }
    // The yellow marks go on the page of the result: the one shown now, or
    // the one about to load.
    disconnect(m_afterPage);
    if (m->CurrentTVC() == before) {
        HighlightTyped();
    } else {
        // A page replaced before it finished (the collection's first sutta)
        // completes without success; the result's page follows it.
        m_afterPage = connect(m->Reader, &TReaderCommands::pageComplete, this, [this](bool ok) {
            if (!ok)
                return;
            disconnect(m_afterPage);
            HighlightTyped();
        });
    }
}

void TfrmSearchSutas::HighlightTyped()
{
    // Highlights the box's text as typed, untrimmed, with the diacritics box's current state, on
    // the page in ebContent when there is one.
    if (m->ebContent)
        m->ebContent->highlightAll(edSearchText->text(), "#ffff00", {}, cbIgnoreDiacritics->isChecked());
}
