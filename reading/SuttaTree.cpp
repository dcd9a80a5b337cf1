/*
 * Keeps the sutta tree of the main window and the content dataset in step. LoadTree runs the tree
 * query for the current book, with rows cached per query text and book, then narrows it by the
 * filter box either to a reference found by TSuttaReference or to suttas whose names match, and
 * picks the current row. A change of current row reaches RefreshContent, which opens the row in
 * the dataset and emits contentChanged for the reader. During reloads m_contentFollows is false,
 * so the reload's row changes open no page, and while the reader types the page waits for the
 * single-shot m_follow timer.
 */
#include "reading/SuttaTree.h"
#include "app/Main.h"
#include "data/dmClients.h"
#include "data/dmTevaka.h"
#include "reading/ContentDataset.h"
#include "reading/SuttaTreeDelegate.h"
#include "reading/SuttaTreeModel.h"
#include "settings/SettingsRecord.h"
#include "common/ErrorReport.h"
#include "common/TextFold.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <utility>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSqlError>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

// Tree nodes get 3000 plus their tree id in the ID_TVC column, which is how later code tells them
// from suttas (ids below 3000); a sutta without an English name shows its Pāli name, and
// HAS_OTHER_CONTENT is 1 when an alternative Vietnamese text exists.
const char *const TSuttaTree::kTreeSuttaSQL =
    "select cast((3000 + T.ID_TVT) as integer) ID_TVC, T.ID_TVK || T.ID_TVT TREE_ID, T.P_ID_TVK || T.P_ID_TVT P_TREE_ID,\n"
    "       T.NAME_TVT_VIE NAME_TVC_VIE, T.NAME_TVT_PAL NAME_TVC_PAL, T.NAME_TVT_ENG NAME_TVC_ENG, 0 NUMBER_TVC,\n"
    "       0 HAS_OTHER_CONTENT\n"
    "from TEVAKA_TREE T\n"
    "where T.ID_TVK = :ID_TVK\n"
    "union\n"
    "select N.ID_TVC, N.ID_TVC || N.ID_TVK || N.ID_TVT TREE_ID, N.ID_TVK || N.ID_TVT P_TREE_ID, N.NAME_TVC_VIE,\n"
    "       N.NAME_TVC_PAL,\n"
    "       case\n"
    "         when N.NAME_TVC_ENG is null then N.NAME_TVC_PAL\n"
    "         else N.NAME_TVC_ENG\n"
    "       end NAME_TVC_ENG,\n"
    "       N.NUMBER_TVC,\n"
    "       case\n"
    "         when N.CONTENT_VIE_OTHER is null then 0\n"
    "         else 1\n"
    "       end\n"
    "from TEVAKA_CONTENT N\n"
    "where N.ID_TVK = :ID_TVK    ";

// One scan instead of one lookup per tree row; the first row of a TVC_SUT counts.
const char *const TSuttaTree::kFavouritesSQL = "select S.TVC_SUT, S.FAVOURITE_SUT from SUTTA_LIST S";

int TSuttaTree::FilterLanguage(bool palShown, bool vieShown, bool engShown)
{
    // Pāli is preferred to Vietnamese, and Vietnamese to English; -1 when no name column is
    // visible.
    return palShown ? 0 : vieShown ? 1 : engShown ? 2 : -1;
}

QString TSuttaTree::TrimFilter(const QString &text)
{
    qsizetype from = 0, to = text.size();
    // Strips code points up to U+0020 from both ends, control characters included.
    while (from < to && text.at(from).unicode() <= ' ')
        ++from;
    while (to > from && text.at(to - 1).unicode() <= ' ')
        --to;
    return text.mid(from, to - from);
}

bool TSuttaTree::LikeMatch(QStringView text, QStringView pattern)
{
    // Greedy with one backtrack point: the last "%" seen takes one more character on a mismatch.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    // Example: text "ab", pattern "%b": "%" sets star 0 and mark 0; 'a' fails against 'b', so mark
    // and t move to 1; 'b' then matches and text and pattern end together.
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match the empty rest of the text.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

static QString containsPattern(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

bool TSuttaTree::NameMatches(const QString &name, const QString &trimmed)
{
    // A name matches when either its lower-cased or its folded form contains the filter in the
    // same form.
    return LikeMatch(name.toLower(), containsPattern(trimmed.toLower()))
           || LikeMatch(FoldText(name), containsPattern(FoldText(trimmed)));
}

QString TSuttaTree::NoMatchText(int interfaceLang)
{
    // Interface language 1 gets English text; any other value gets Vietnamese.
    return interfaceLang == 1 ? QStringLiteral("No sutta found") : QString::fromUtf8("Không tìm thấy bài kinh nào");
}

TSuttaTree::TSuttaTree(TfrmMain *main) : QObject(main), m(main)
{
    setObjectName("SuttaTree");
    const QSqlDatabase db = frmTevakaDM ? frmTevakaDM->dbTevaka : QSqlDatabase();
    model = new TSuttaTreeModel(this);
    // The dataset is created without a QObject parent, which is why the destructor deletes it.
    content = new TContentDataset(db);
    // Published in the main window so the reader and the other commands work on the same model and
    // dataset.
    m->qryTreeSutas = model;
    m->qryTevakaSutas = content;

    QTreeView *tree = m->dbtSutas;
    tree->setModel(model);
    tree->setItemDelegate(new TSuttaTreeDelegate(tree));
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAllColumnsShowFocus(true);
    QHeaderView *header = tree->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(20);
    for (int c : {TSuttaTreeModel::colNAME_TVC_VIE, TSuttaTreeModel::colNAME_TVC_ENG, TSuttaTreeModel::colNAME_TVC_PAL})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    header->setSectionResizeMode(TSuttaTreeModel::colNUMBER_TVC, QHeaderView::Fixed);
    header->resizeSection(TSuttaTreeModel::colNUMBER_TVC, 35);
    header->setSectionResizeMode(TSuttaTreeModel::colFAV_SUTTA, QHeaderView::Fixed);
    header->resizeSection(TSuttaTreeModel::colFAV_SUTTA, 22);
    // Of the columns named here only the Vietnamese name and the favourite mark stay visible;
    // ViewSuttaName and the index command show others later.
    for (int c : {TSuttaTreeModel::colID_TVC, TSuttaTreeModel::colTREE_ID, TSuttaTreeModel::colP_TREE_ID,
                  TSuttaTreeModel::colNAME_TVC_ENG, TSuttaTreeModel::colNAME_TVC_PAL, TSuttaTreeModel::colNUMBER_TVC,
                  TSuttaTreeModel::colHAS_OTHER_CONTENT})
        tree->setColumnHidden(c, true);
    // The visible name column carries the tree lines, whichever it is.
    header->moveSection(header->visualIndex(TSuttaTreeModel::colNAME_TVC_VIE), 0);
    header->moveSection(header->visualIndex(TSuttaTreeModel::colNAME_TVC_ENG), 1);
    header->moveSection(header->visualIndex(TSuttaTreeModel::colNAME_TVC_PAL), 2);

    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { CurrentChanged(current); });
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m->ppTreeSutas->popup(m->dbtSutas->viewport()->mapToGlobal(pos)); });
    connect(m->ppTreeSutas, &QMenu::aboutToShow, this, &TSuttaTree::acShowIndexSutasUpdate);

    QAction *books[] = {m->acDN, m->acMN, m->acAN, m->acSN, m->acKN};
    // Index i is book i + 1.
    for (int i = 0; i < 5; ++i)
        connect(books[i], &QAction::triggered, this, [this, i] { ExecuteBook(i + 1); });
    connect(m->acNamePAL, &QAction::triggered, this, [this] { ViewSuttaName(0); });
    connect(m->acNameVIE, &QAction::triggered, this, [this] { ViewSuttaName(1); });
    connect(m->acNameENG, &QAction::triggered, this, [this] { ViewSuttaName(2); });
    // Runs after the interface language has shown or hidden its name column.
    connect(m->acChangeLang, &QAction::triggered, this, &TSuttaTree::UpdateTreePosition);
    connect(m->acShowIndexSutas, &QAction::triggered, this, &TSuttaTree::acShowIndexSutasExecute);
    connect(m->acExpandTree, &QAction::triggered, this, &TSuttaTree::acExpandTreeExecute);
    connect(m->acCollapseTree, &QAction::triggered, this, &TSuttaTree::acCollapseTreeExecute);
    m->edFilterSutta->installEventFilter(this);
    // The clear button (x) of the box is a line-edit action of this name; queued,
    // so that the box is empty when the tree reloads.
    if (auto *clear = m->edFilterSutta->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        connect(clear, &QAction::triggered, this, &TSuttaTree::edFilterSuttaCleared, Qt::QueuedConnection);
    // A right click opens the menu for the open sutta; it does not select the row under the mouse.
    tree->viewport()->installEventFilter(this);
    lblNoMatch = new QLabel(tree->viewport());
    lblNoMatch->setObjectName("lblNoMatch");
    lblNoMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNoMatch->setWordWrap(true);
    lblNoMatch->setMargin(12);
    lblNoMatch->setForegroundRole(QPalette::Text);
    lblNoMatch->hide();
    connect(m->acChangeLang, &QAction::triggered, this, &TSuttaTree::UpdateNoMatch);
    // Single-shot and restarted on each key, so the page follows only after kFollowDelayMs without
    // typing.
    m_follow = new QTimer(this);
    m_follow->setSingleShot(true);
    m_follow->setInterval(kFollowDelayMs);
    connect(m_follow, &QTimer::timeout, this, &TSuttaTree::FollowCurrentRow);
    // Sets the index command's tick and caption for the initial column state.
    acShowIndexSutasUpdate();
}

TSuttaTree::~TSuttaTree()
{
    // Clears the main window's pointer only while it still refers to this dataset, so nothing
    // reaches the deleted object through it.
    if (m->qryTevakaSutas == content)
        m->qryTevakaSutas = nullptr;
    delete content;
}

const QHash<int, int> *TSuttaTree::LoadFavourites()
{
    // Null when the client database is missing or not ready, or when the query fails.
    if (!frmClientsDM || !frmClientsDM->vIsOKClients)
        return nullptr;
    // Prepared for each load: a select's transaction lasts as long as its
    // statement, and a kept one would go on showing the marks of its first run.
    QSqlQuery favourites(frmClientsDM->dbClientTevaka);
    favourites.setForwardOnly(true);
    if (!favourites.exec(QString::fromLatin1(kFavouritesSQL)))
        return nullptr;
    m_favouriteFlags.clear();
    // The flags are rebuilt on each successful load; for an id seen twice the first row wins.
    while (favourites.next()) {
        const int id = favourites.value(0).toInt();
        if (!m_favouriteFlags.contains(id))
            m_favouriteFlags.insert(id, favourites.value(1).toInt());
    }
    return &m_favouriteFlags;
}

void TSuttaTree::LoadTevakaTree()
{
    LoadTree(false);
}

bool TSuttaTree::ExecTree()
{
    // An SQL text set in the main window replaces the built-in one.
    const QString sql = m->vDefTreeSuttaSQL.isEmpty() ? QString::fromLatin1(kTreeSuttaSQL) : m->vDefTreeSuttaSQL;
    const QPair<QString, int> key(sql, m->vTevakaBook);
    // Two caches: prepared queries keyed by SQL text, and read rows keyed by SQL text and book, so
    // each book is read from the database once; favourites are still read on every load.
    auto rows = m_treeRows.constFind(key);
    if (rows == m_treeRows.constEnd()) {
        auto it = m_treeQueries.find(sql);
        if (it == m_treeQueries.end()) {
            QSqlQuery q(frmTevakaDM ? frmTevakaDM->dbTevaka : QSqlDatabase());
            q.setForwardOnly(true);
            // A prepare failure clears the tree and is reported; nothing is cached, so the next
            // load tries again.
            if (!q.prepare(sql)) {
                model->Clear();
                ShowErrorReport(q.lastError().text());
                return false;
            }
            it = m_treeQueries.emplace(sql, std::move(q)).first;
        }
        QSqlQuery &q = it->second;
        q.bindValue(":ID_TVK", m->vTevakaBook);
        if (!q.exec()) {
            model->Clear();
            ShowErrorReport(q.lastError().text());
            return false;
        }
        QList<TSuttaTreeModel::Row> read = TSuttaTreeModel::ReadRows(q);
        // A fetch that failed half way is reported and kept out of the cache.
        const QSqlError error = q.lastError();
        // finish() releases the result set while the prepared query stays cached for reuse.
        q.finish();
        if (error.isValid()) {
            model->Clear();
            ShowErrorReport(error.text());
            return false;
        }
        rows = m_treeRows.insert(key, read);
    }
    model->Load(*rows, LoadFavourites());
    return true;
}

bool TSuttaTree::MatchingSuttas(const QString &trimmed, QSet<int> &ids)
{
    const QTreeView *tree = m->dbtSutas;
    // Matching uses the name column on show, as chosen by FilterLanguage.
    const int lang = FilterLanguage(!tree->isColumnHidden(TSuttaTreeModel::colNAME_TVC_PAL),
                                    !tree->isColumnHidden(TSuttaTreeModel::colNAME_TVC_VIE),
                                    !tree->isColumnHidden(TSuttaTreeModel::colNAME_TVC_ENG));
    // With no name column visible, success is returned with no ids, which LoadTree shows as no
    // match.
    if (lang < 0)
        return true;
    // Names are read once per book and cached.
    auto names = m_names.find(m->vTevakaBook);
    if (names == m_names.end()) {
        // The stored names, not the tree's: a sutta without an English name never matches in English.
        QSqlQuery q(frmTevakaDM ? frmTevakaDM->dbTevaka : QSqlDatabase());
        q.setForwardOnly(true);
        q.prepare("select N.ID_TVC, N.NAME_TVC_PAL, N.NAME_TVC_VIE, N.NAME_TVC_ENG from TEVAKA_CONTENT N "
                  "where N.ID_TVK = :ID_TVK");
        q.bindValue(":ID_TVK", m->vTevakaBook);
        // A query failure returns false, which LoadTree answers by clearing the tree without the
        // no-match notice.
        if (!q.exec()) {
            ShowErrorReport(q.lastError().text());
            return false;
        }
        QList<SuttaNames> list;
        while (q.next()) {
            SuttaNames n;
            n.idTvc = q.value(0).toInt();
            for (int l = 0; l < 3; ++l) {
                const QVariant v = q.value(l + 1);
                // A null name is flagged so that language never matches the sutta.
                n.has[l] = !v.isNull();
                n.lower[l] = v.toString().toLower();
                n.folded[l] = FoldText(v.toString());
            }
            list << n;
        }
        names = m_names.insert(m->vTevakaBook, list);
    }
    const QString lower = containsPattern(trimmed.toLower()), folded = containsPattern(FoldText(trimmed));
    for (const SuttaNames &n : *names)
        if (n.has[lang] && (LikeMatch(n.lower[lang], lower) || LikeMatch(n.folded[lang], folded)))
            ids.insert(n.idTvc);
    return true;
}

TSuttaReference &TSuttaTree::References()
{
    // Loaded is true after the first attempt, failed or not, so an error is reported once and not
    // retried.
    if (!m_references.Loaded()) {
        QString error;
        if (!m_references.Load(frmTevakaDM ? frmTevakaDM->dbTevaka : QSqlDatabase(), &error))
            ShowErrorReport(error);
    }
    return m_references;
}

void TSuttaTree::SwitchBook(int book)
{
    m->vTevakaBook = book;
    QAction *books[] = {m->acDN, m->acMN, m->acAN, m->acSN, m->acKN};
    // Books outside 1..5 change only vTevakaBook.
    if (book >= 1 && book <= 5)
        books[book - 1]->setChecked(true);
}

void TSuttaTree::LoadTree(bool followReference)
{
    // followReference is true while the reader types; a plain reload follows a reference only
    // within the current book.
    const QString filter = TrimFilter(m->edFilterSutta->text());
    m_noMatch = false;
    m_anchor.clear();
    // A reference goes to its sutta in the whole tree of its collection.
    int wanted = 0;
    if (!filter.isEmpty()) {
        const TSuttaReference::Hit hit = References().Find(filter);
        // Example: while book 1 is shown, typing a reference whose hit has idTvk 2 switches to
        // book 2 and loads its whole tree with that sutta current; a plain reload ignores that hit
        // and filters by names.
        if (hit.idTvc > 0 && (followReference || hit.idTvk == m->vTevakaBook)) {
            if (hit.idTvk != m->vTevakaBook)
                SwitchBook(hit.idTvk);
            wanted = hit.idTvc;
            m_anchor = hit.uid;
            m_anchorId = hit.idTvc;
        }
    }
    // A failed tree query has already cleared the model; only the notice label is updated.
    if (!ExecTree()) {
        UpdateNoMatch();
        return;
    }
    // A reference hit shows the whole collection; otherwise the filter keeps only suttas whose
    // names match.
    if (!filter.isEmpty() && wanted == 0) {
        QSet<int> ids;
        if (!MatchingSuttas(filter, ids)) {
            model->Clear();
        } else if (ids.isEmpty()) {
            model->Clear();
            // Only this case shows the no-match label; LoadContentData and the key handler read
            // m_noMatch to leave the page as it is.
            m_noMatch = true;
        } else {
            model->KeepSuttas(ids);
        }
    }
    UpdateNoMatch();
    m->dbtSutas->expandAll();
    // Current row: the reference's sutta, else the first sutta under a filter, else the first row.
    if (wanted > 0 && model->locate(wanted) >= 0)
        SetCurrentRow(model->locate(wanted));
    else if (!filter.isEmpty())
        SetCurrentRow(FirstSuttaRow());
    else
        SetCurrentRow(model->count() > 0 ? 0 : -1);
    // During start-up the open-sutta setting may move the current row to the last or a random
    // sutta.
    if (m->vIsInit)
        MoveToStartSutta();
    ScrollToCurrent();
}

// Uses a recursive std::function, since a lambda cannot call itself by name; nodes are descended
// into, and -1 means the tree holds no sutta.
int TSuttaTree::FirstSuttaRow() const
{
    // In the order the tree shows its rows.
    std::function<int(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            const int r = model->rowOf(index);
            if (model->row(r).idTvc < 3000)
                return r;
            if (const int found = walk(index); found >= 0)
                return found;
        }
        return -1;
    };
    return walk(QModelIndex());
}

void TSuttaTree::ScrollToCurrent()
{
    // Before the window first shows, the view has no height yet: scroll once it has.
    m_scrollPending = !m->dbtSutas->isVisible();
    if (m_scrollPending)
        return;
    const int r = CurrentRow();
    // The index is taken in the tree-position column, the name column on show.
    if (r >= 0)
        m->dbtSutas->scrollTo(model->indexOf(r, m->dbtSutas->treePosition()), QAbstractItemView::PositionAtCenter);
}

void TSuttaTree::UpdateNoMatch()
{
    lblNoMatch->setText(NoMatchText(vInterfaceLang));
    lblNoMatch->setGeometry(m->dbtSutas->viewport()->rect());
    lblNoMatch->setVisible(m_noMatch);
}

void TSuttaTree::MoveToStartSutta()
{
    const TSettingsRecord *settings = frmTevakaDM;
    if (!settings)
        return;
    // vOpenSutta 1 opens the last sutta, 2 a random one; other values keep the row LoadTree chose.
    if (settings->vOpenSutta == 1) {
        Locate(settings->vLastSutta);
    } else if (settings->vOpenSutta == 2) {
        // Drawn among the suttas this collection holds, whatever their ids.
        QList<int> ids;
        for (int r = 0; r < model->count(); ++r)
            if (model->row(r).idTvc < 3000)
                ids.append(model->row(r).idTvc);
        // bounded(n) gives 0..n-1, so every listed sutta can be drawn.
        if (!ids.isEmpty())
            Locate(ids.at(QRandomGenerator::global()->bounded(int(ids.size()))));
    }
}

void TSuttaTree::LoadContentData()
{
    // A pending follow is cancelled so it cannot open a page after this reload.
    m_follow->stop();
    m_contentFollows = false;
    // With following off, the reload's row changes open no page; RefreshContent below opens the
    // final row once.
    LoadTevakaTree();
    m_contentFollows = true;
    // A filter that matches nothing leaves the page as it is.
    if (!m_noMatch)
        RefreshContent();
}

void TSuttaTree::RefreshContent()
{
    const int r = CurrentRow();
    // With no current row, id 0 is opened.
    m_openedId = r >= 0 ? model->row(r).idTvc : 0;
    // contentChanged is emitted even after an open error, so the reader redraws from whatever the
    // dataset holds.
    if (!content->Open(m_openedId))
        ShowErrorReport(content->LastError());
    emit contentChanged();
}

void TSuttaTree::FollowCurrentRow()
{
    // A reference shows its page again even when it is the page shown, to go to the sutta in it.
    const int r = CurrentRow();
    // Refreshes only for a row other than the opened page, unless a reference anchor is waiting.
    if (r >= 0 && (model->row(r).idTvc != m_openedId || !m_anchor.isEmpty()))
        RefreshContent();
}

QString TSuttaTree::TakePageAnchor()
{
    // The anchor is given only while the dataset holds the sutta it was found for, and only once:
    // exchange empties it.
    if (m_anchor.isEmpty() || content->ID_TVC() != m_anchorId)
        return QString();
    return std::exchange(m_anchor, QString());
}

void TSuttaTree::ExecuteBook(int book)
{
    SwitchBook(book);
    LoadContentData();
}

void TSuttaTree::ViewSuttaName(int aLang)
{
    QTreeView *tree = m->dbtSutas;
    // Exactly one name column is shown at a time, with its menu action checked.
    tree->setColumnHidden(TSuttaTreeModel::colNAME_TVC_PAL, aLang != 0);
    tree->setColumnHidden(TSuttaTreeModel::colNAME_TVC_VIE, aLang != 1);
    tree->setColumnHidden(TSuttaTreeModel::colNAME_TVC_ENG, aLang != 2);
    m->acNamePAL->setChecked(aLang == 0);
    m->acNameVIE->setChecked(aLang == 1);
    m->acNameENG->setChecked(aLang == 2);
    UpdateTreePosition();
}

void TSuttaTree::UpdateTreePosition()
{
    // The tree lines and expand buttons belong to the first visible name column.
    for (int c : {TSuttaTreeModel::colNAME_TVC_VIE, TSuttaTreeModel::colNAME_TVC_ENG, TSuttaTreeModel::colNAME_TVC_PAL})
        if (!m->dbtSutas->isColumnHidden(c)) {
            // The first visible column in the order Vietnamese, English, Pāli, as arranged in the
            // constructor, takes the tree lines.
            m->dbtSutas->setTreePosition(c);
            return;
        }
}

int TSuttaTree::CurrentRow() const
{
    return model->rowOf(m->dbtSutas->currentIndex());
}

void TSuttaTree::SetCurrentRow(int row)
{
    const QModelIndex index = model->indexOf(row);
    if (!index.isValid())
        return;
    // The row already current is left alone, so no currentChanged is emitted and no page reloads.
    if (m->dbtSutas->currentIndex().isValid() && model->rowOf(m->dbtSutas->currentIndex()) == row)
        return;
    m->dbtSutas->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TSuttaTree::Locate(int idTvc)
{
    // False when the id is not in the loaded tree, for example when filtered out; the current row
    // then stays.
    const int r = model->locate(idTvc);
    if (r < 0)
        return false;
    SetCurrentRow(r);
    ScrollToCurrent();
    return true;
}

void TSuttaTree::RefreshTree()
{
    const int r = CurrentRow();
    const int id = r >= 0 ? model->row(r).idTvc : -1;
    // Saved because the reload's row changes go through dsTreeSutasDataChange, which zeroes them;
    // they are restored once the same sutta is located again.
    const int scroll[] = {m->vVScrollPosPALI, m->vVScrollPosVIE, m->vVScrollPosENG};
    m_contentFollows = false;
    LoadTevakaTree();
    // The page is not reloaded: following is off while the same sutta is put back.
    if (id >= 0)
        Locate(id);
    m_contentFollows = true;
    m->vVScrollPosPALI = scroll[0];
    m->vVScrollPosVIE = scroll[1];
    m->vVScrollPosENG = scroll[2];
}

void TSuttaTree::CurrentChanged(const QModelIndex &current)
{
    // Indexes without a model row are ignored.
    if (model->rowOf(current) < 0)
        return;
    // Scroll positions are reset on every row change, even while following is off.
    dsTreeSutasDataChange();
    if (m_contentFollows) {
        m_follow->stop();
        m_anchor.clear(); // the reader chose another row
        RefreshContent();
    }
}

void TSuttaTree::dsTreeSutasDataChange()
{
    // A newly chosen sutta opens at the top in every language.
    m->vVScrollPosPALI = m->vVScrollPosVIE = m->vVScrollPosENG = 0;
}

void TSuttaTree::acShowIndexSutasExecute()
{
    QTreeView *tree = m->dbtSutas;
    // Toggles the number column; the update then matches the tick and caption to the new state.
    tree->setColumnHidden(TSuttaTreeModel::colNUMBER_TVC, !tree->isColumnHidden(TSuttaTreeModel::colNUMBER_TVC));
    acShowIndexSutasUpdate();
}

void TSuttaTree::acShowIndexSutasUpdate()
{
    // A tick beside a caption that flips to "Hide ..." would read as "hidden"
    // while the numbers show: the caption names the state, the tick says whether it holds.
    const bool shown = !m->dbtSutas->isColumnHidden(TSuttaTreeModel::colNUMBER_TVC);
    m->acShowIndexSutas->setChecked(shown);
    // Other interface languages keep the caption as it is.
    if (vInterfaceLang == 0)
        m->acShowIndexSutas->setText(QString::fromUtf8("Hiện thứ tự bài kinh"));
    else if (vInterfaceLang == 1)
        m->acShowIndexSutas->setText(QStringLiteral("Show number of sutta"));
}

void TSuttaTree::acExpandTreeExecute() { m->dbtSutas->expandAll(); }
void TSuttaTree::acCollapseTreeExecute() { m->dbtSutas->collapseAll(); }

void TSuttaTree::edFilterSuttaKeyUp(int key)
{
    const int r = CurrentRow();
    switch (key) {
    // Return and Enter do not reload the tree.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        // With no current row (-1), Down selects row 0; following is on here, so the page changes
        // at once.
        if (r + 1 < model->count())
            SetCurrentRow(r + 1);
        return;
    case Qt::Key_Up:
        if (r > 0)
            SetCurrentRow(r - 1);
        return;
    default:
        // The tree follows every key; the page follows once typing pauses.
        m_contentFollows = false;
        // Typing may follow a reference into another book.
        LoadTree(true);
        m_contentFollows = true;
        // With no match the timer stays off and the shown page remains.
        if (m_noMatch)
            m_follow->stop();
        else
            m_follow->start();
    }
}

void TSuttaTree::edFilterSuttaCleared()
{
    m_follow->stop();
    // The opened sutta is put back as the current row in the whole tree, so clearing the filter
    // changes the page only when that sutta is absent.
    const int shown = m_openedId;
    m_contentFollows = false;
    LoadTevakaTree();
    if (shown > 0)
        Locate(shown);
    m_contentFollows = true;
    const int r = CurrentRow();
    // Opens the current row only when it differs from the page shown.
    if (r >= 0 && model->row(r).idTvc != m_openedId)
        RefreshContent();
}

bool TSuttaTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m->dbtSutas->viewport()) {
        if (event->type() == QEvent::Resize) {
            lblNoMatch->setGeometry(m->dbtSutas->viewport()->rect());
            if (m_scrollPending && m->dbtSutas->isVisible())
                ScrollToCurrent();
        }
        // Right-button presses and double clicks are swallowed so the row under the mouse is not
        // selected.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    }
    if (watched == m->edFilterSutta) {
        // The filter reacts to key releases, when the box's text already includes the key; a
        // double click in the box triggers acPopupPC.
        if (event->type() == QEvent::KeyRelease)
            edFilterSuttaKeyUp(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::MouseButtonDblClick)
            m->acPopupPC->trigger();
    }
    // Events not swallowed above go on to their normal handling.
    return QObject::eventFilter(watched, event);
}
