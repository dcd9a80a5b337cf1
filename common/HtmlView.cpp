/*
 * Wraps a QWebEngineView and its THtmlPage, with a find bar beneath them; loading, style sheets
 * and the page bytes pass straight to the page. Document work goes through runHelper: selection
 * markup, select all, scrolling, laying out, phrase highlighting and search, and the word under a
 * point. runHelper sends the kHelpers library plus one call to the isolated script world and
 * passes the result on only while the view lives. Printing keeps the printer in m_printer and
 * holds m_printing up until printFinished, while PDF output goes through printToPdf. Positions are
 * converted between view pixels and CSS pixels by the zoom factor.
 */
#include "common/HtmlView.h"

#include "common/FindBar.h"
#include "common/HtmlPage.h"
#include "common/PageSchemeHandler.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>

namespace {

// A value of 1 selects English; any other value gives Vietnamese.
QString tx(const char *vi, const char *en)
{
    return vInterfaceLang == 1 ? QString::fromUtf8(en) : QString::fromUtf8(vi);
}

// Compact JSON array text, pasted into the script as the argument list of apply; for example,
// {120} gives [120].
QByteArray jsonArgs(const QJsonArray &args)
{
    return QJsonDocument(args).toJson(QJsonDocument::Compact);
}

// The view's helpers, run with runJavaScript in the ApplicationWorld (page
// scripts are off; this world shares the document, not the page's globals).
const char *const kHelpers = R"JS(
var T = {};
T.BLOCK = /^(ADDRESS|ARTICLE|ASIDE|BLOCKQUOTE|BODY|CAPTION|CENTER|DD|DETAILS|DIALOG|DIR|DIV|DL|DT|FIELDSET|FIGCAPTION|FIGURE|FOOTER|FORM|H[1-6]|HEADER|HR|LI|MAIN|MENU|NAV|OL|P|PRE|SECTION|SUMMARY|TABLE|TBODY|TD|TFOOT|TH|THEAD|TR|UL)$/;
T.SKIP = /^(SCRIPT|STYLE|NOSCRIPT|TEXTAREA|SELECT|TEMPLATE|TITLE|HEAD)$/;
T.WORD = /[\p{L}\p{M}\p{N}]/u;
T.blockOf = function (n) {
  var e = n.parentNode;
  while (e && e.nodeType === 1 && !T.BLOCK.test(e.nodeName.toUpperCase())) e = e.parentNode;
  return e;
};
/* The text of the body as one string with the text node of each position;
   a line feed stands between blocks and for <br>. */
T.collect = function () {
  var body = document.body;
  if (!body) return null;
  var nodes = [], starts = [], parts = [], pos = 0, last = null, br = false;
  var w = document.createTreeWalker(body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: function (n) {
      if (n.nodeType === 3) return NodeFilter.FILTER_ACCEPT;
      var name = n.nodeName.toUpperCase();
      if (T.SKIP.test(name)) return NodeFilter.FILTER_REJECT;
      return name === 'BR' ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
    }
  });
  for (var n = w.nextNode(); n; n = w.nextNode()) {
    if (n.nodeType === 1) { br = true; continue; }
    var b = T.blockOf(n);
    if (nodes.length && (br || b !== last)) { parts.push('\n'); pos += 1; }
    br = false; last = b;
    nodes.push(n); starts.push(pos); parts.push(n.data); pos += n.data.length;
  }
  return { text: parts.join(''), nodes: nodes, starts: starts };
};
/* Letter case ignored; blanks of the phrase match any white space. */
T.pattern = function (phrase) {
  var words = String(phrase).split(/\s+/).filter(function (s) { return s.length > 0; });
  if (!words.length) return null;
  return new RegExp(words.map(function (s) {
    return s.replace(/[\\^$.*+?()[\]{}|\/]/g, '\\$&');
  }).join('\\s+'), 'giu');
};
T.matches = function (c, re, max) {
  var out = [], m;
  re.lastIndex = 0;
  while ((m = re.exec(c.text)) !== null) {
    if (!m[0].length) { re.lastIndex++; continue; }
    out.push([m.index, m.index + m[0].length]);
    if (max && out.length >= max) break;
  }
  return out;
};
T.nodeAt = function (starts, i) {
  var lo = 0, hi = starts.length - 1;
  while (lo < hi) { var mid = (lo + hi + 1) >> 1; if (starts[mid] <= i) lo = mid; else hi = mid - 1; }
  return lo;
};
/* [node, from, to] pieces of the text range [s, e). */
T.pieces = function (c, s, e, out) {
  for (var k = T.nodeAt(c.starts, s); k < c.nodes.length && c.starts[k] < e; k++) {
    var st = c.starts[k], len = c.nodes[k].data.length;
    var a = Math.max(s, st) - st, b = Math.min(e, st + len) - st;
    if (b > a) out.push([c.nodes[k], a, b]);
  }
  return out;
};
/* The diacritic-blind fold of the sutta search: canonical decomposition,
   marks dropped, đ/Đ as d, lower case, hyphens as blanks. Gives the folded
   text and, for each of its units, the original character's start and end. */
T.FOLDED = {};
T.fold = function (text) {
  var out = [], starts = [], ends = [], i = 0;
  for (var ch of text) {
    var f = T.FOLDED[ch];
    if (f === undefined) {
      f = ch.normalize('NFD').replace(/\p{M}/gu, '').replace(/[đĐ]/g, 'd').toLowerCase()
            .replace(/[-\u2010\u2011]/g, ' ');
      T.FOLDED[ch] = f;
    }
    for (var k = 0; k < f.length; k++) { starts.push(i); ends.push(i + ch.length); }
    out.push(f);
    i += ch.length;
  }
  return { text: out.join(''), starts: starts, ends: ends };
};
/* Occurrences of phrase in the body: { c: collected text, ms: [start, end) pairs }. */
T.find = function (phrase, fold, max) {
  var c = T.collect();
  if (!c) return null;
  if (!fold) {
    var re = T.pattern(phrase);
    return re ? { c: c, ms: T.matches(c, re, max) } : null;
  }
  var f = T.fold(c.text), fre = T.pattern(T.fold(String(phrase)).text);
  if (!fre) return null;
  var ms = T.matches({ text: f.text }, fre, max).map(function (m) {
    return [f.starts[m[0]], f.ends[m[1] - 1]];
  });
  return { c: c, ms: ms };
};
T.highlightAll = function (phrase, colour, fold) {
  var found = T.find(phrase, fold, 0);
  if (!found) return 0;
  var c = found.c, ms = found.ms, ps = [];
  for (var i = 0; i < ms.length; i++) T.pieces(c, ms[i][0], ms[i][1], ps);
  /* Last piece first: splitting a text node keeps the offsets before it. */
  for (var j = ps.length - 1; j >= 0; j--) {
    var r = document.createRange();
    r.setStart(ps[j][0], ps[j][1]); r.setEnd(ps[j][0], ps[j][2]);
    var span = document.createElement('span');
    span.setAttribute('data-tevaka-highlight', '');
    span.style.backgroundColor = colour;
    r.surroundContents(span);
  }
  return ms.length;
};
T.scrollToFirst = function (phrase, fold) {
  T.layOutAll(); /* the place is measured on the page laid out in full */
  var found = T.find(phrase, fold, 1);
  if (!found || !found.ms.length) return false;
  var c = found.c, ms = found.ms;
  var ps = T.pieces(c, ms[0][0], ms[0][1], []);
  if (!ps.length) return false;
  var r = document.createRange(), l = ps[ps.length - 1];
  r.setStart(ps[0][0], ps[0][1]); r.setEnd(l[0], l[2]);
  var rect = r.getBoundingClientRect();
  if (!rect || (rect.width === 0 && rect.height === 0)) {
    var el = ps[0][0].parentElement;
    if (!el) return false;
    rect = el.getBoundingClientRect();
  }
  window.scrollTo(window.scrollX, window.scrollY + rect.top);
  return true;
};
T.wordAt = function (x, y) {
  var r = document.caretRangeFromPoint(x, y);
  if (!r || r.startContainer.nodeType !== 3) return '';
  var n = r.startContainer, s = n.data, a = r.startOffset, b = a;
  while (a > 0 && T.WORD.test(s.charAt(a - 1))) a--;
  while (b < s.length && T.WORD.test(s.charAt(b))) b++;
  if (a === b) return '';
  var w = document.createRange();
  w.setStart(n, a); w.setEnd(n, b);
  var rs = w.getClientRects();
  for (var i = 0; i < rs.length; i++) {
    var q = rs[i];
    if (x >= q.left && x <= q.right && y >= q.top && y <= q.bottom) return s.substring(a, b);
  }
  return '';
};
T.selectionHtml = function () {
  var s = window.getSelection();
  if (!s || !s.rangeCount) return '';
  var d = document.createElement('div');
  for (var i = 0; i < s.rangeCount; i++) d.appendChild(s.getRangeAt(i).cloneContents());
  return d.innerHTML;
};
T.selectAll = function () {
  if (!document.body) return false;
  var s = window.getSelection(), r = document.createRange();
  r.selectNodeContents(document.body);
  s.removeAllRanges(); s.addRange(r);
  return true;
};
T.layOutAll = function () { document.documentElement.classList.add('tevaka-laid-out'); return true; };
T.scrollTo = function (y) { T.layOutAll(); window.scrollTo(0, y); return true; };
/* About half a second after the page shows (timers do not run on pages
   without scripts; frame callbacks do): the first screen is painted, and a
   page left at once is never laid out in full. */
T.layOutSoon = function () {
  var frames = 30;
  var step = function () { if (--frames > 0) requestAnimationFrame(step); else T.layOutAll(); };
  requestAnimationFrame(step);
  return true;
};
)JS";

} // namespace

void THtmlView::RegisterScheme()
{
    // Qt WebEngine needs shared OpenGL contexts set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TPageSchemeHandler::registerScheme();
}

THtmlView::THtmlView(QWidget *parent)
    : QWidget(parent), m_alive(std::make_shared<bool>(true))
{
    // The page is parented to the engine view and set on it; the find bar searches this same page.
    m_view = new QWebEngineView(this);
    m_page = new THtmlPage(m_view);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_findBar = new TFindBar(m_page, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    // Focus given to this widget goes on to the engine view, so keys reach the page.
    setFocusProxy(m_view);

    connect(m_page, &THtmlPage::documentComplete, this, &THtmlView::documentComplete);
    connect(m_page, &THtmlPage::beforeNavigate, this, &THtmlView::beforeNavigate);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_view->mapToGlobal(pos)); });
    // The reset is queued rather than done inside the handler. It is skipped if another print has
    // set m_printing again in between.
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool) {
        m_printing = false;
        // The engine is done with the printer once it reports the end.
        QMetaObject::invokeMethod(this, [this] { if (!m_printing) m_printer.reset(); }, Qt::QueuedConnection);
    });
}

// Pending helper callbacks see this flag false, or expired once the member is gone, and then skip
// done.
THtmlView::~THtmlView()
{
    *m_alive = false;
}

void THtmlView::setHostStyleSheet(const QString &css) { m_page->setHostStyleSheet(css); }
QString THtmlView::hostStyleSheet() const { return m_page->hostStyleSheet(); }
void THtmlView::loadHtml(const QByteArray &utf8Html) { m_page->loadHtml(utf8Html); }
QByteArray THtmlView::html() const { return m_page->html(); }

void THtmlView::runHelper(const char *fn, const QByteArray &args,
                          std::function<void(const QVariant &)> done) const
{
    // T is redefined on every call, so its fold cache T.FOLDED lasts for one call only. For
    // example, runHelper("scrollTo", "[120]") sends the library followed by T.scrollTo.apply(null,
    // [120]); fn must name a member of T.
    const QString script = QString::fromUtf8(kHelpers) + QStringLiteral("\nT.") + QString::fromLatin1(fn)
                           + QStringLiteral(".apply(null, ") + QString::fromUtf8(args) + QStringLiteral(");");
    // Captures a weak pointer rather than this, because the reply may come after the view has been
    // destroyed.
    std::weak_ptr<bool> alive = m_alive;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [alive, done](const QVariant &result) {
                              const auto a = alive.lock();
                              // result is the value of the apply call, that is, the helper's
                              // return value.
                              if (a && *a && done)
                                  done(result);
                          });
}

QString THtmlView::selectedText() const { return m_view->selectedText(); }

void THtmlView::selectionHtml(std::function<void(const QString &)> done) const
{
    // With no selection ranges, the helper returns an empty string.
    runHelper("selectionHtml", "[]", [done](const QVariant &v) {
        if (done)
            done(v.toString());
    });
}

void THtmlView::copy()
{
    // The text is taken now, synchronously; the markup arrives later. Only then is the clipboard
    // set, with text alone when the markup is empty. The clipboard takes ownership of mime.
    const QString text = m_view->selectedText();
    if (text.isEmpty())
        return;
    selectionHtml([text](const QString &markup) {
        auto *mime = new QMimeData;
        mime->setText(text);
        if (!markup.isEmpty())
            mime->setHtml(markup);
        QGuiApplication::clipboard()->setMimeData(mime);
    });
}

// done is empty, so the helper's result is dropped.
void THtmlView::selectAll() { runHelper("selectAll", "[]", {}); }

void THtmlView::showFindBar()
{
    // A selection longer than 100 characters after simplifying opens the bar with an empty string,
    // which keeps the previous search text. For example, a 150-character selection leaves the old
    // text in place.
    const QString sel = m_view->selectedText().simplified();
    m_findBar->open(sel.size() <= 100 ? sel : QString());
}

void THtmlView::print()
{
    // While a print or a preview is running, a new print is refused.
    if (m_printing)
        return;
    // The printer stays local until the dialog is accepted; on cancel, or on the PDF path, it is
    // freed on return.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(tx("In", "Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A PDF file target goes to printToPdf with the dialog's page layout, so m_printing is never
    // set for it.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        m_page->printToPdf(printer->outputFileName(), printer->pageLayout()); // vector
        return;
    }
    // The printer must outlive the asynchronous print; the printFinished handler in the
    // constructor releases it.
    m_printer = std::move(printer);
    m_printing = true;
    m_view->print(m_printer.get());
}

void THtmlView::printPreview()
{
    if (m_printing)
        return;
    QPrintPreviewDialog dialog(this);
    dialog.setWindowTitle(tx("Xem trước khi in", "Print preview"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        // The engine prints asynchronously; the preview wants the pages now.
        QEventLoop loop;
        // The loop ends on printFinished or after 120 s, whichever comes first. The paint request
        // therefore returns only once the pages have been drawn into printer. The same
        // printFinished also runs the constructor's handler.
        QMetaObject::Connection c = connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_printing = true;
        m_view->print(printer);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit); // never wait forever
        loop.exec();
        disconnect(c);
        m_printing = false;
    });
    dialog.exec();
}

void THtmlView::saveAs()
{
    const QString htmlFilter = tx("Trang HTML (*.html *.htm)", "HTML page (*.html *.htm)");
    const QString pdfFilter = tx("Tài liệu PDF (*.pdf)", "PDF document (*.pdf)");
    QString title = m_page->title();
    // Untitled pages, and pages whose title is a page-scheme address, are saved under the name
    // Tevaka.
    if (title.isEmpty() || title.startsWith(QLatin1String(TPageSchemeHandler::SchemeName)))
        title = QStringLiteral("Tevaka");
    title.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    QString filter = htmlFilter;
    const QString path = QFileDialog::getSaveFileName(this, tx("Lưu thành tập tin", "Save as"),
                                                      title + QStringLiteral(".html"),
                                                      htmlFilter + QStringLiteral(";;") + pdfFilter, &filter,
                                                      QFileDialog::DontUseNativeDialog); // Qt's own: it speaks our language
    if (path.isEmpty())
        return;
    // PDF is chosen by a .pdf suffix, or by the PDF filter when the name has no suffix. For
    // example, "notes" with the PDF filter becomes notes.pdf, while "notes.txt" with that filter
    // is saved as HTML.
    const bool pdf = QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
                     || (filter == pdfFilter && QFileInfo(path).suffix().isEmpty());
    if (pdf)
        savePdf(QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path);
    else
        saveHtml(path);
}

bool THtmlView::saveHtml(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = m_page->html();
    // The bytes last given to loadHtml are written, so changes the helpers made to the document,
    // such as highlights, are not included.
    return file.write(bytes) == bytes.size() && file.flush();
}

void THtmlView::savePdf(const QString &path, std::function<void(bool)> done)
{
    // The connection is shared with its own lambda, so the lambda can disconnect itself once its
    // file has been reported.
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
                    [conn, path, done](const QString &file, bool ok) {
                        // Reports for other paths are passed over, so each call waits for the
                        // report of its own file.
                        if (file != path)
                            return;
                        QObject::disconnect(*conn);
                        if (done)
                            done(ok);
                    });
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    m_page->printToPdf(path, layout);
}

// For example, a zoom factor of 1.25 gives 125.
int THtmlView::zoomPercent() const { return qRound(m_view->zoomFactor() * 100.0); }

void THtmlView::setZoomPercent(int percent)
{
    // For example, 800 gives a factor of 5.0 and 10 gives 0.25.
    m_view->setZoomFactor(std::clamp(percent, MinZoomPercent, MaxZoomPercent) / 100.0);
}

int THtmlView::scrollPosition() const
{
    if (!m_page->hasDocument())
        return -1;
    // For example, at a factor of 1.5 a reported 300 gives 200 CSS pixels; a zero factor counts as
    // 1.
    const qreal zoom = m_page->zoomFactor();
    // The engine reports device-independent pixels of the zoomed page.
    return qRound(m_page->scrollPosition().y() / (zoom > 0 ? zoom : 1.0));
}

void THtmlView::setScrollPosition(int y)
{
    // A negative y scrolls to the top. The helper first lays the page out in full, so the position
    // is measured on the complete layout.
    runHelper("scrollTo", jsonArgs({qMax(0, y)}), {});
}

void THtmlView::layOutAll()
{
    // Returns at once; the helper adds the tevaka-laid-out class after a chain of 30
    // requestAnimationFrame steps.
    runHelper("layOutSoon", "[]", {});
}

void THtmlView::highlightAll(const QString &phrase, const QString &htmlColour, std::function<void(int)> done,
                             bool ignoreDiacritics)
{
    // A colour Qt cannot parse, or a blank phrase, answers 0 at once without touching the page.
    const QColor colour(htmlColour);
    if (phrase.trimmed().isEmpty() || !colour.isValid()) {
        if (done)
            done(0);
        return;
    }
    // The helper gathers the body's text nodes into one string, with a line feed between blocks
    // and for br. It finds every match with a case-blind regular expression whose blanks match any
    // white space. It then cuts each match into pieces per text node and wraps each piece in a
    // span marked data-tevaka-highlight with this background. With ignoreDiacritics, folded
    // matches are mapped back to the original characters. colour.name() sends #rrggbb.
    runHelper("highlightAll", jsonArgs({phrase, colour.name(), ignoreDiacritics}), [done](const QVariant &v) {
        if (done)
            done(v.toInt());
    });
}

void THtmlView::scrollToFirst(const QString &phrase, std::function<void(bool)> done, bool ignoreDiacritics)
{
    if (phrase.trimmed().isEmpty()) {
        if (done)
            done(false);
        return;
    }
    // The helper lays the page out in full and looks for one match only. It scrolls by the top of
    // that match's bounding box, or by its parent element's box when the range has no box.
    runHelper("scrollToFirst", jsonArgs({phrase, ignoreDiacritics}), [done](const QVariant &v) {
        if (done)
            done(v.toBool());
    });
}

void THtmlView::wordAt(const QPoint &viewPos, std::function<void(const QString &)> done) const
{
    // The helper's caret lookup works in CSS pixels, so the view position is divided by the zoom
    // factor. For example, at 200 % a point at x=400 asks for x=200.
    const qreal zoom = m_view->zoomFactor() > 0 ? m_view->zoomFactor() : 1.0;
    // The helper returns the run of letters, marks and digits around the caret only when the point
    // lies inside one of that run's boxes. A point past the end of a line therefore gives an empty
    // string.
    runHelper("wordAt", jsonArgs({viewPos.x() / zoom, viewPos.y() / zoom}), [done](const QVariant &v) {
        if (done)
            done(v.toString());
    });
}
