/*
 * A window that lists the saved passages of the shared qryFocus, filters them by collection and
 * search text, and edits the current one. LoadList builds the statement with FocusSQL and reopens
 * the cursor, and TFocusListModel resets on rowsChanged and reads its rows straight from the
 * cursor. A click in the list calls MoveToRow. The cursor's currentChanged then puts the list
 * selection back on the row, shows the passage and updates the commands, and m_syncing keeps the
 * list and the cursor from moving each other in a loop. Pending edits are resolved before each
 * reload and on close, and posted on each move. While bIsViewSutta is down, the passage's sutta is
 * opened in the main window and the passage is painted there.
 */
#include "marks/FocusHighlight.h"
#include "app/Main.h"
#include "common/HtmlView.h"
#include "common/ViewHelpers.h"
#include "data/ClientCursors.h"
#include "data/SqlCursor.h"
#include "data/dmClients.h"
#include "look/FontStyle.h"
#include "look/LanguageController.h"
#include "marks/FocusFields.h"
#include "marks/MarksText.h"
#include "reading/ReaderCommands.h"
#include "reading/SuttaTree.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

using Marks::tx;

// --- list model

TFocusListModel::TFocusListModel(TSqlCursor *cursor, QObject *parent) : QAbstractTableModel(parent), m_cursor(cursor)
{
    m_headers.insert(colTitle, QString::fromUtf8("Tiêu đề"));
    // The list cannot tell what changed in the cursor's rows, so it resets whole.
    connect(m_cursor, &TSqlCursor::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A save changes the title or priority of the current row.
    connect(m_cursor, &TSqlCursor::fieldChanged, this, [this] {
        // The changed row is not known here, so every cell is announced as changed.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
}

int TFocusListModel::rowCount(const QModelIndex &parent) const
{
    // The count comes from the cursor directly, so it is only right once the reset signal above
    // has run.
    return parent.isValid() ? 0 : m_cursor->RecordCount();
}

int TFocusListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TFocusListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cursor->RecordCount())
        return QVariant();
    const QSqlRecord &row = m_cursor->Row(index.row());
    switch (index.column()) {
    case colPriority:
        return role == Qt::DecorationRole ? QVariant(TFocusFields::PriorityIcon(row.value("PRIORITY_FOC").toInt()))
                                          : QVariant();
    case colTitle:
        return role == Qt::DisplayRole ? row.value("NAME_FOC") : QVariant();
    case colSutta:
        if (role != Qt::DisplayRole)
            return QVariant();
        // The sutta column is hidden in the view but still gives its label to anyone who asks the
        // model.
        return ClientCursors::CollectionLabel(row.value("TVK_SUT").toInt(), row.value("NAME_SUT_VIE").toString(),
                                              row.value("NAME_SUT_PAL").toString(),
                                              row.value("NAME_SUT_ENG").toString(), vInterfaceLang);
    default:
        return QVariant();
    }
}

QVariant TFocusListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Only the title header starts with text. The other sections stay empty until setHeaderData
    // fills them.
    return m_headers.value(section, QString());
}

bool TFocusListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Only horizontal EditRole headers within 0..ColumnCount-1 are taken, and each is announced to
    // the view.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= ColumnCount)
        return false;
    m_headers.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

// --- window

TfrmFocusHighlight::TfrmFocusHighlight(TfrmMain *main) : QMainWindow(main, Qt::Window), m(main)
{
    setObjectName("frmFocusHighlight");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Những đoạn kinh quan trọng ..."));
    QFont font("Segoe UI");
    font.setPixelSize(13);
    setFont(font);
    resize(944, 602);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The data module's cursor, the same one the passage dialog writes into. Closing the window
    // closes it.
    qryFocus = frmClientsDM->qryFocus;
    // Read once per window, so the database is asked for the column width only at construction.
    m_searchWidth = SearchWidth();

    auto action = [this](const char *name, const char *caption, const char *icon) {
        auto *a = new QAction(Marks::Icon(icon), QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    bIsViewSutta = action("bIsViewSutta", "Tìm đến bài kinh", "go-jump");
    bIsViewSutta->setCheckable(true);
    acCopy = action("acCopy", "Sao chép", "edit-copy");
    acSelectAll = action("acSelectAll", "Chọn tất cả", "edit-select-all");
    acSave = action("acSave", "&Lưu", "document-save");
    acCancel = action("acCancel", "&Không lưu", "document-revert");
    acDelete = action("acDelete", "&Xóa", "edit-delete");
    auto *bar = new QToolBar(this);
    bar->setObjectName("barFocus");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With the toggle action disabled and no context menu, the toolbar cannot be hidden.
    bar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    bar->addAction(bIsViewSutta);
    bar->addSeparator();
    bar->addActions({acCopy, acSelectAll});
    bar->addSeparator();
    bar->addActions({acSave, acCancel});
    bar->addSeparator();
    bar->addAction(acDelete);
    addToolBar(Qt::TopToolBarArea, bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("splFocus");
    split->setChildrenCollapsible(false);
    setCentralWidget(split);

    // Left pane: filter, search, list, navigator.
    auto *left = new QWidget(split);
    left->setObjectName("pnlList");
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 2, 4);
    cbSuttaType = new QComboBox(left);
    cbSuttaType->setObjectName("cbSuttaType");
    for (const char *item : {"Tất cả", "Trường Bộ", "Trung Bộ", "Tăng Chi Bộ", "Tương Ưng Bộ", "Tiểu Bộ", "Luật Tạng"})
        cbSuttaType->addItem(QString::fromUtf8(item));
    edSearch = new QLineEdit(left);
    edSearch->setObjectName("edSearch");
    edSearch->addAction(Marks::Icon("edit-find"), QLineEdit::LeadingPosition);
    // The filter hands key releases in the search box to edSearchKeyUp.
    edSearch->installEventFilter(this);
    gtvFocus = new QTableView(left);
    gtvFocus->setObjectName("gtvFocus");
    m_model = new TFocusListModel(qryFocus, this);
    gtvFocus->setModel(m_model);
    gtvFocus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gtvFocus->setSelectionBehavior(QAbstractItemView::SelectRows);
    gtvFocus->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gtvFocus->setWordWrap(true);
    gtvFocus->setShowGrid(true);
    gtvFocus->verticalHeader()->hide();
    gtvFocus->verticalHeader()->setMinimumSectionSize(22);
    gtvFocus->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gtvFocus->horizontalHeader()->setSectionResizeMode(TFocusListModel::colPriority, QHeaderView::Fixed);
    gtvFocus->horizontalHeader()->resizeSection(TFocusListModel::colPriority, 24);
    gtvFocus->horizontalHeader()->resizeSection(TFocusListModel::colTitle, 200);
    gtvFocus->horizontalHeader()->setStretchLastSection(false);
    gtvFocus->horizontalHeader()->setSectionResizeMode(TFocusListModel::colTitle, QHeaderView::Stretch);
    // The sutta name shows under the passage instead, through ShowSuttaLabel.
    gtvFocus->setColumnHidden(TFocusListModel::colSutta, true);
    lbEmpty = new QLabel(QString::fromUtf8("Không có ghi chép nào!"), left);
    lbEmpty->setObjectName("lbEmpty");
    lbEmpty->setAlignment(Qt::AlignCenter);
    lbEmpty->hide();
    auto *nav = new QToolBar(left);
    nav->setObjectName("navFocus");
    nav->setIconSize(QSize(16, 16));
    acFirst = action("acFirst", "Đầu tiên", "go-first");
    acPrior = action("acPrior", "Trước", "go-previous");
    acNext = action("acNext", "Tiếp theo", "go-next");
    acLast = action("acLast", "Cuối cùng", "go-last");
    acRefresh = action("acRefresh", "Làm mới", "view-refresh");
    for (QAction *a : {acFirst, acPrior, acNext, acLast, acRefresh})
        a->setToolTip(a->text());
    nav->addActions({acFirst, acPrior, acNext, acLast, acRefresh});
    leftLayout->addWidget(cbSuttaType);
    leftLayout->addWidget(edSearch);
    leftLayout->addWidget(lbEmpty);
    leftLayout->addWidget(gtvFocus, 1);
    leftLayout->addWidget(nav);

    // Right pane: the current passage.
    auto *right = new QWidget(split);
    right->setObjectName("pnlFocus");
    auto *grid = new QGridLayout(right);
    grid->setContentsMargins(2, 4, 4, 4);
    auto label = [right](const char *name) {
        auto *l = new QLabel(right);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbTitle = label("lbTitle");
    lbPriority = label("lbPriority");
    lbKeyWord = label("lbKeyWord");
    lbDesc = label("lbDesc");
    edTitleFocus = new QLineEdit(right);
    edTitleFocus->setObjectName("edTitleFocus");
    edPriority = new QComboBox(right);
    edPriority->setObjectName("edPriority");
    edPriority->setFixedWidth(120);
    TFocusFields::FillPriorities(edPriority);
    ebFocusText = new THtmlView(right);
    ebFocusText->setObjectName("ebFocusText");
    edSuttaName = label("edSuttaName");
    edSuttaName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edKeyWord = new QLineEdit(right);
    edKeyWord->setObjectName("edKeyWord");
    mmDesc = new QPlainTextEdit(right);
    mmDesc->setObjectName("mmDesc");
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmDesc->setTabChangesFocus(true);
    lbTitle->setBuddy(edTitleFocus);
    lbPriority->setBuddy(edPriority);
    lbKeyWord->setBuddy(edKeyWord);
    lbDesc->setBuddy(mmDesc);
    grid->addWidget(lbTitle, 0, 0);
    grid->addWidget(edTitleFocus, 0, 1);
    grid->addWidget(lbPriority, 0, 2);
    grid->addWidget(edPriority, 0, 3);
    grid->addWidget(ebFocusText, 1, 0, 1, 4);
    grid->setRowStretch(1, 1);
    grid->addWidget(edSuttaName, 2, 0, 1, 4);
    grid->addWidget(lbKeyWord, 3, 0, 1, 4);
    grid->addWidget(edKeyWord, 4, 0, 1, 4);
    grid->addWidget(lbDesc, 5, 0, 1, 4);
    grid->addWidget(mmDesc, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({281, 663});

    m_fields = new TFocusFields(qryFocus, edTitleFocus, edPriority, edKeyWord, mmDesc, this);

    connect(bIsViewSutta, &QAction::toggled, this, &TfrmFocusHighlight::bIsViewSuttaClick);
    connect(acCopy, &QAction::triggered, ebFocusText, &THtmlView::copy);
    connect(acSelectAll, &QAction::triggered, ebFocusText, &THtmlView::selectAll);
    connect(acSave, &QAction::triggered, this, [this] {
        if (!qryFocus->Post())
            Marks::ReportError(qryFocus->LastError(), this);
    });
    connect(acCancel, &QAction::triggered, qryFocus, &TSqlCursor::Cancel);
    connect(acDelete, &QAction::triggered, this, [this] {
        // Clearing first means a false Delete is reported only when it left a message of its own,
        // not an earlier one.
        qryFocus->SetError(QString());
        if (!qryFocus->Delete() && !qryFocus->LastError().isEmpty())
            Marks::ReportError(qryFocus->LastError(), this);
        lbEmpty->setVisible(qryFocus->IsEmpty());
    });
    connect(acFirst, &QAction::triggered, this, [this] { MoveToRow(0); });
    // MoveToRow ignores rows out of range, so Prior on the first row and Next on the last do
    // nothing.
    connect(acPrior, &QAction::triggered, this, [this] { MoveToRow(qryFocus->RecNo() - 1); });
    connect(acNext, &QAction::triggered, this, [this] { MoveToRow(qryFocus->RecNo() + 1); });
    connect(acLast, &QAction::triggered, this, [this] { MoveToRow(qryFocus->RecordCount() - 1); });
    connect(acRefresh, &QAction::triggered, this, &TfrmFocusHighlight::LoadList);
    connect(cbSuttaType, &QComboBox::currentIndexChanged, this, &TfrmFocusHighlight::cbSuttaTypeChange);
    connect(gtvFocus->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // m_syncing is set while the program moves the selection, so only the reader's
                // clicks move the cursor.
                if (!m_syncing && current.isValid())
                    MoveToRow(current.row());
            });
    connect(qryFocus, &TSqlCursor::currentChanged, this, [this] {
        SyncListToCursor();
        // Before the first show no passage is loaded. FormShow's LoadList raises the first one.
        if (m_shown)
            ShowCurrentPassage();
        UpdateCommands();
    });
    connect(qryFocus, &TSqlCursor::rowsChanged, this, [this] {
        SyncListToCursor();
        lbEmpty->setVisible(qryFocus->Active() && qryFocus->IsEmpty());
    });
    connect(qryFocus, &TSqlCursor::stateChanged, this, &TfrmFocusHighlight::UpdateCommands);
    connect(qryFocus, &TSqlCursor::fieldChanged, this, [this] {
        UpdateCommands();
        ShowSuttaLabel();
    });
    // Copy is enabled only while text is selected in the passage view.
    connect(ebFocusText->engineView(), &QWebEngineView::selectionChanged, this, &TfrmFocusHighlight::UpdateCommands);
    m_language = new TLanguageController(this);
    cbSuttaType->setCurrentIndex(0);
    UpdateCommands();
}

// Drops a paint still waiting for the main window's next page.
TfrmFocusHighlight::~TfrmFocusHighlight() { disconnect(m_paint); }

QString TfrmFocusHighlight::FocusSQL(const QString &defSQL, int filter, const QString &search,
                                     QHash<QString, QVariant> *params, int searchWidth)
{
    // Each piece goes on a line of its own after the designed statement.
    QString sql = defSQL;
    // Index 0 of cbSuttaType means all collections, and index k filters on TVK_SUT = k. With
    // filter 2, search "ab" and width 127, this appends "where F.TVK_SUT = :A_TVK", then "and"
    // with the like test, and the parameters are A_TVK = 2 and SEARCH_TEXT = "%AB%".
    if (filter > 0) {
        sql += QStringLiteral("\n where F.TVK_SUT = :A_TVK ");
        params->insert("A_TVK", filter);
    }
    if (!search.isEmpty()) {
        sql += filter > 0 ? QStringLiteral("\n and ") : QStringLiteral("\n where ");
        sql += QStringLiteral("\n ((upper(F.NAME_FOC) like :SEARCH_TEXT) or  (upper(F.KEYWORD_FOC) like :SEARCH_TEXT))");
        // The database refuses a parameter wider than the columns it is compared with.
        QString text = search.toUpper();
        // The two % signs take two characters of the width. With width 5, "abcdef" is cut to "ABC"
        // and sent as "%ABC%", and a cut that ends inside a surrogate pair loses one more unit.
        if (text.size() > searchWidth - 2) {
            text.truncate(qMax(0, searchWidth - 2));
            if (!text.isEmpty() && text.back().isHighSurrogate())
                text.chop(1);
        }
        params->insert("SEARCH_TEXT", QLatin1Char('%') + text + QLatin1Char('%'));
    }
    return sql;
}

int TfrmFocusHighlight::SearchWidth()
{
    // The Firebird system tables give the smaller declared character length of NAME_FOC and
    // KEYWORD_FOC. Any failure, or a value of 2 or less, falls back to 127.
    if (!frmClientsDM || !frmClientsDM->vIsOKClients)
        return 127;
    QSqlQuery q(frmClientsDM->dbClientTevaka);
    q.setForwardOnly(true);
    if (q.exec("select min(F.RDB$CHARACTER_LENGTH) from RDB$RELATION_FIELDS R join RDB$FIELDS F "
               "on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = 'SUTTA_TEXT_FOCUS' "
               "and R.RDB$FIELD_NAME in ('NAME_FOC', 'KEYWORD_FOC')")
        && q.next() && q.value(0).toInt() > 2)
        return q.value(0).toInt();
    return 127;
}

QString TfrmFocusHighlight::SaveQuestion()
{
    return tx("Lưu những thay đổi của đoạn kinh đang chọn?", "Save the changes to the selected passage?");
}

void TfrmFocusHighlight::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TfrmFocusHighlight::FormShow()
{
    ApplyWindowFonts(this);
    QFont font("Segoe UI");
    font.setPixelSize(13);
    setFont(font);
    // m_shown is set before LoadList, so the currentChanged raised by opening the cursor shows the
    // first passage.
    m_shown = true;
    LoadList();
    lbTitle->setText(tx("Tiêu đề", "Title"));
    lbPriority->setText(tx("Mức", "Priority"));
    lbKeyWord->setText(tx("Từ khóa", "Keywords"));
    lbDesc->setText(tx("Ghi chú", "Description"));
    // From here on, a change of collection reloads the list and the sutta jump in
    // ShowCurrentPassage is allowed.
    vIsInitFocus = false;
}

bool TfrmFocusHighlight::ResolvePending()
{
    // True lets the caller go on. The cases are: no pending edit, an unmodified edit that is
    // cancelled, an edit the reader chose not to save and that is cancelled, or an edit that
    // posts. False means the post failed and its error was shown, with the edit kept.
    const TSqlCursor::State s = qryFocus->state();
    if (s != TSqlCursor::dsEdit && s != TSqlCursor::dsInsert)
        return true;
    if (!qryFocus->Modified()) {
        qryFocus->Cancel();
        return true;
    }
    QMessageBox box(QMessageBox::Question, tx("Thông báo", "Information"), SaveQuestion(),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("msgSavePending");
    if (box.exec() != QMessageBox::Yes) {
        qryFocus->Cancel();
        return true;
    }
    if (qryFocus->Post())
        return true;
    Marks::ReportError(qryFocus->LastError(), this);
    return false;
}

void TfrmFocusHighlight::LoadList()
{
    // After a failed save the list stays as it is, so what was typed is not lost.
    if (!ResolvePending())
        return;
    QHash<QString, QVariant> params;
    const QString sql = FocusSQL(frmClientsDM->vDefFocusSQL, cbSuttaType->currentIndex(), edSearch->text().trimmed(),
                                 &params, m_searchWidth);
    // The cursor is closed before its statement changes. ClearParams keeps a parameter of the
    // previous filter or search from staying set.
    qryFocus->Close();
    qryFocus->SelectSQL = sql;
    qryFocus->ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryFocus->SetParam(it.key(), it.value());
    if (!qryFocus->Open())
        Marks::ReportError(qryFocus->LastError(), this);
    lbEmpty->setVisible(qryFocus->IsEmpty());
}

void TfrmFocusHighlight::MoveToRow(int r)
{
    // Out-of-range rows and the current row are ignored, so a click on the row already shown saves
    // nothing.
    if (r < 0 || r >= qryFocus->RecordCount() || r == qryFocus->RecNo())
        return;
    // Pending edits of the passage being left are saved, as a move in a grid does.
    if (qryFocus->state() == TSqlCursor::dsEdit && qryFocus->Modified() && !qryFocus->Post()) {
        Marks::ReportError(qryFocus->LastError(), this);
        SyncListToCursor();
        return;
    }
    qryFocus->MoveTo(r);
}

void TfrmFocusHighlight::SyncListToCursor()
{
    const int r = qryFocus->RecNo();
    // A row the model does not have yet, or -1 for an empty result, leaves the selection alone.
    if (r < 0 || r >= m_model->rowCount())
        return;
    m_syncing = true;
    gtvFocus->selectionModel()->setCurrentIndex(m_model->index(r, TFocusListModel::colTitle),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    gtvFocus->scrollTo(m_model->index(r, TFocusListModel::colTitle));
    m_syncing = false;
}

void TfrmFocusHighlight::ShowSuttaLabel()
{
    const bool row = qryFocus->Active() && (!qryFocus->IsEmpty() || qryFocus->state() == TSqlCursor::dsInsert);
    edSuttaName->setText(row ? ClientCursors::CollectionLabel(*qryFocus, vInterfaceLang) : QString());
}

void TfrmFocusHighlight::ShowCurrentPassage()
{
    // Each call takes a new serial. The asynchronous callback below acts only if no later call
    // came in between, so quick moves through the list open only the last passage's sutta.
    const int serial = ++m_showSerial;
    ShowSuttaLabel();
    // The sutta label is cleared above even when this returns.
    if (qryFocus->IsEmpty() && qryFocus->state() != TSqlCursor::dsInsert)
        return; // the view keeps what it showed
    const QByteArray text = qryFocus->FieldValue("TEXT_FOC").toByteArray();
    ebFocusText->setHostStyleSheet(Marks::PassageStyleSheet());
    ebFocusText->loadHtml(text);
    if (vIsInitFocus || !vIsViewSutta)
        return;
    const int tvk = qryFocus->FieldValue("TVK_SUT").toInt();
    const int tvc = qryFocus->FieldValue("TVC_SUT").toInt();
    // Only values 1..5 have an entry in the book actions of GoToSutta.
    if (tvk < 1 || tvk > 5)
        return; // the main window has no tree for these suttas
    // The window deletes itself on close and may be gone when the plain text arrives. The QPointer
    // then reads null.
    QPointer<TfrmFocusHighlight> self(this);
    HTMLBodyText(QString::fromUtf8(text), [self, serial, tvk, tvc](const QString &plain) {
        if (self && serial == self->m_showSerial && self->vIsViewSutta)
            self->GoToSutta(tvk, tvc, plain);
    });
}

void TfrmFocusHighlight::GoToSutta(int tvk, int tvc, const QString &text)
{
    if (!m)
        return;
    // Only the latest request paints, and an earlier wait for a page is dropped.
    disconnect(m_paint);
    QPointer<TfrmFocusHighlight> self(this);
    auto paint = [self, text] {
        if (!self || !self->m)
            return;
        // The plain text of the passage is painted yellow in the main window's view, and the
        // number painted is sent out as passagePainted.
        self->m->ebContent->highlightAll(text, QStringLiteral("#ffff00"), [self](int n) {
            if (self)
                emit self->passagePainted(n);
        });
    };
    // The sutta is already in the main window, so no page load will follow and the paint runs now.
    if (m->vTevakaBook == tvk && m->CurrentTVC() == tvc) {
        paint(); // the sutta is on screen already
        return;
    }
    // Otherwise the paint waits for the next pageComplete, and it disconnects first so it paints
    // only once.
    m_paint = connect(m->Reader, &TReaderCommands::pageComplete, this, [this, paint] {
        disconnect(m_paint);
        paint();
    });
    QAction *books[] = {m->acDN, m->acMN, m->acAN, m->acSN, m->acKN};
    // tvk 1 triggers acDN, 2 acMN, and so on up to 5 acKN. The book is switched only when it
    // differs, and then the tree locates the sutta.
    if (m->vTevakaBook != tvk)
        books[tvk - 1]->trigger();
    m->SuttaTree->Locate(tvc);
}

void TfrmFocusHighlight::edSearchKeyUp(int key)
{
    switch (key) {
    // Enter does nothing. Up and Down step through the list. Any other released key, including
    // Shift or Left, reloads the list with the current search text.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        if (!qryFocus->AtLast())
            MoveToRow(qryFocus->RecNo() + 1);
        return;
    case Qt::Key_Up:
        if (!qryFocus->AtFirst())
            MoveToRow(qryFocus->RecNo() - 1);
        return;
    default:
        LoadList();
    }
}

void TfrmFocusHighlight::cbSuttaTypeChange()
{
    // Before the first load, changing the collection does not query.
    if (!vIsInitFocus)
        LoadList();
}

void TfrmFocusHighlight::bIsViewSuttaClick(bool down)
{
    // Turning the option on shows the current passage again, which opens its sutta. Turning it off
    // leaves the main window as it is.
    vIsViewSutta = down;
    if (down)
        ShowCurrentPassage();
}

void TfrmFocusHighlight::UpdateCommands()
{
    const TSqlCursor::State s = qryFocus->state();
    const bool pending = s == TSqlCursor::dsEdit || s == TSqlCursor::dsInsert;
    acSave->setEnabled(pending);
    acCancel->setEnabled(pending);
    // A new row cannot be deleted while it is being inserted.
    acDelete->setEnabled(qryFocus->Active() && !qryFocus->IsEmpty() && s != TSqlCursor::dsInsert);
    acCopy->setEnabled(!ebFocusText->selectedText().isEmpty());
    acFirst->setEnabled(!qryFocus->IsEmpty() && !qryFocus->AtFirst());
    // Prior follows First and Last follows Next, since each pair depends on the same end of the
    // list.
    acPrior->setEnabled(acFirst->isEnabled());
    acNext->setEnabled(!qryFocus->IsEmpty() && !qryFocus->AtLast());
    acLast->setEnabled(acNext->isEnabled());
}

bool TfrmFocusHighlight::eventFilter(QObject *watched, QEvent *event)
{
    // Auto-repeat releases are skipped, so a held key reloads the list or steps only once.
    if (watched == edSearch && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        edSearchKeyUp(static_cast<QKeyEvent *>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

void TfrmFocusHighlight::closeEvent(QCloseEvent *event)
{
    // A failed save keeps the window open with its edits.
    if (!ResolvePending()) {
        event->ignore();
        return;
    }
    disconnect(m_paint);
    // The shared cursor is closed before the window is deleted, so no later signal of its rows
    // reaches a list that is gone.
    qryFocus->Close();
    event->accept();
}
