/*
 * Drives the reader pane of the main window: it creates the HTML view, wires the window's actions
 * and buttons to it, and turns the content dataset's current row into a page composed through
 * SuttaPage. A page load starts in ViewSutta, reached from the sutta tree's contentChanged signal,
 * a language or margin change, or RenderAgain. When the view reports documentComplete,
 * ebContentDocumentComplete puts the page in place by the first of these that applies: a search
 * highlight, a kept scroll position, a reference anchor, or the stored position of the language.
 * Those stored positions are fields of the main window, reached through ScrollField.
 */
#include "reading/ReaderCommands.h"
#include "app/Main.h"
#include "common/HtmlPage.h"
#include "common/HtmlView.h"
#include "common/ViewHelpers.h"
#include "data/dmTevaka.h"
#include "reading/ContentDataset.h"
#include "reading/OtherTranslation.h"
#include "reading/SuttaPage.h"
#include "reading/SuttaTree.h"
#include "reading/SuttaTreeModel.h"
#include "settings/SettingsRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// The settings record, or its defaults when the content module is absent.
TSettingsRecord &settings()
{
    // Function-local defaults: when the data module is absent, every settings change made here
    // lands in this one copy and lasts for the run.
    static TSettingsRecord defaults;
    return frmTevakaDM ? static_cast<TSettingsRecord &>(*frmTevakaDM) : defaults;
}

} // namespace

// The view is created and published as m->ebContent before any connection is made, so every action
// wired below targets an existing view.
TReaderCommands::TReaderCommands(TfrmMain *main) : QObject(main), m(main)
{
    setObjectName("ReaderCommands");
    view = new THtmlView(m->pnlView);
    view->setObjectName("ebContent");
    m->layView->addWidget(view);
    m->ebContent = view;

    connect(view, &THtmlView::documentComplete, this, &TReaderCommands::ebContentDocumentComplete);
    connect(view, &THtmlView::contextMenuRequested, this, &TReaderCommands::ebContentShowContextMenu);
    connect(m->SuttaTree, &TSuttaTree::contentChanged, this, &TReaderCommands::dsTevakaSutasDataChange);

    connect(m->acFindDialog, &QAction::triggered, view, &THtmlView::showFindBar);
    connect(m->acCopy, &QAction::triggered, view, &THtmlView::copy);
    connect(m->acSelectAll, &QAction::triggered, view, &THtmlView::selectAll);
    connect(m->acPrint, &QAction::triggered, view, &THtmlView::print);
    connect(m->acPrintPreview, &QAction::triggered, view, &THtmlView::printPreview);
    connect(m->acSave, &QAction::triggered, view, &THtmlView::saveAs);
    connect(m->acZoomIn, &QAction::triggered, this, &TReaderCommands::acZoomInExecute);
    connect(m->acZoomOut, &QAction::triggered, this, &TReaderCommands::acZoomOutExecute);
    // Index i of this array is margin level i, as passed to SetMarginWidth.
    QAction *margins[] = {m->acMarginWidth0, m->acMarginWidth1, m->acMarginWidth2, m->acMarginWidth3};
    for (int level = 0; level < 4; ++level)
        connect(margins[level], &QAction::triggered, this, [this, level] { SetMarginWidth(level); });
    // The main part of the margin button always sets level 0; the arrow opens ppMarginWidth.
    connect(m->btnMarginWidth, &QToolButton::clicked, m->acMarginWidth0, &QAction::trigger);
    // The three buttons pass languages 0, 1 and 2, the same numbering ScrollField maps to the
    // Pāli, Vietnamese and English scroll fields.
    connect(m->btnPali, &QToolButton::clicked, this, [this] { LanguageButtonClick(0); });
    connect(m->btnViet, &QToolButton::clicked, this, [this] { LanguageButtonClick(1); });
    connect(m->btnEng, &QToolButton::clicked, this, [this] { LanguageButtonClick(2); });
    connect(m->acOtherTranslate, &QAction::triggered, this, &TReaderCommands::acOtherTranslateExecute);
    connect(view->engineView(), &QWebEngineView::selectionChanged, this, &TReaderCommands::acCopyUpdate);
    // The toolbar button is shown exactly when its command is.
    connect(m->acOtherTranslate, &QAction::changed, this,
            [this] { m->btnOtherTranslate->setVisible(m->acOtherTranslate->isVisible()); });
    // A new skin changes the page's system colours: the page is composed again.
    connect(m->bcbInterface, &QComboBox::currentIndexChanged, this, &TReaderCommands::RenderAgain);
    // Both context menus refresh Copy and the other-translation command just before they open, so
    // their state matches the current selection and page.
    for (QMenu *menu : {m->ppContent, m->ppTreeSutas})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            acCopyUpdate();
            acOtherTranslateUpdate();
        });
    // Sets Copy's initial state, since no selectionChanged has been emitted yet.
    acCopyUpdate();
}

// Returns the address of the main window's stored scroll position for a content language; any
// value other than 0, 1 or 2 gives null, which every caller checks before use.
int *TReaderCommands::ScrollField(int lang)
{
    switch (lang) {
    case 0: return &m->vVScrollPosPALI;
    case 1: return &m->vVScrollPosVIE;
    case 2: return &m->vVScrollPosENG;
    default: return nullptr;
    }
}

// Reached through the tree's contentChanged signal after the dataset opened a row: renders that
// row in the language setting and refreshes the other-translation command for it.
void TReaderCommands::dsTevakaSutasDataChange()
{
    ViewSutta(settings().vLanguageSutta);
    acOtherTranslateUpdate();
}

void TReaderCommands::ViewSutta(int aLang)
{
    TSettingsRecord &s = settings();
    const QString bg = ColorToHTML(s.vBgColor);
    // The host style sheet, with the colour and deferred-layout rules, is set before loadHtml
    // below, so the new page is loaded under the current settings.
    view->setHostStyleSheet(SuttaPage::ReaderStyleSheet(s.vBgColor) + SuttaPage::DeferredLayoutRules());
    const TContentDataset *content = m->qryTevakaSutas;
    // A missing dataset is treated like a row without text, so the notice page is shown.
    const QByteArray text = content ? content->Content(aLang) : QByteArray();
    QString notice;
    if (text.isEmpty()) {
        // The notice speaks of the tree's row: a sutta without text, or a node.
        const int r = m->SuttaTree->CurrentRow();
        const TSuttaTreeModel *tree = m->qryTreeSutas;
        if (r >= 0)
            notice = SuttaPage::NoticeMessage(tree->row(r).idTvc, tree->row(r).nameVie, tree->row(r).nameEng,
                                              vInterfaceLang);
        else
            notice = SuttaPage::NoticeMessage(0, QString(), QString(), vInterfaceLang);
    }
    // FIsStartPage is true only for the duration of the loadHtml call. The line of other available
    // languages is composed only for the notice page; a page with text gets an empty detail.
    m->FIsStartPage = true;
    view->loadHtml(SuttaPage::ComposeSuttaPage(text, bg, vFontName, s.vMarginWidth, notice,
                                               text.isEmpty() ? AvailableLanguagesLine(aLang, vInterfaceLang) : QString()));
    m->FIsStartPage = false;
    // Recorded after the load so LanguageButtonClick and ebContentDocumentComplete pick the scroll
    // field of the language actually shown.
    m->vCurrentLangSutta = aLang;
}

QString TReaderCommands::AvailableLanguagesLine(int aLang, int interfaceLang) const
{
    const TContentDataset *content = m->qryTevakaSutas;
    // The tree query gives node rows ids of 3000 and above, and 0 or less means no row, so only a
    // real sutta gets the line.
    if (!content || content->IsEmpty() || content->ID_TVC() <= 0 || content->ID_TVC() >= 3000)
        return QString();
    // Vietnamese readers see each language by its own name.
    static const char *const names[2][3] = {{"Pāli", "Tiếng Việt", "English"}, {"Pāli", "Vietnamese", "English"}};
    // Guards the index into names: only interface languages 0 and 1 have a row.
    if (interfaceLang != 0 && interfaceLang != 1)
        return QString();
    // Example: aLang 1, interfaceLang 1, with Pāli and English texts present, gives "This sutta is
    // available in: Pāli, English."
    QStringList has;
    for (int lang = 0; lang < 3; ++lang)
        if (lang != aLang && !content->Content(lang).isEmpty())
            has << QString::fromUtf8(names[interfaceLang][lang]);
    if (has.isEmpty())
        return QString();
    return (interfaceLang == 0 ? QString::fromUtf8("Bài kinh này có: ") : QStringLiteral("This sutta is available in: "))
           + has.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void TReaderCommands::RenderAgain()
{
    // Ignored while the main window is still initialising.
    if (m->vIsInit)
        return;
    const int position = view->scrollPosition();
    // A position of 0 is kept as -1, so a page at its top falls through to the other restore paths
    // in ebContentDocumentComplete instead of forcing the top.
    m_keepScroll = position > 0 ? position : -1;
    ViewSutta(settings().vLanguageSutta);
}

void TReaderCommands::LanguageButtonClick(int aLang)
{
    // The position is saved only when the language changes; clicking the language already shown
    // reloads it and leaves its stored field as it was.
    if (m->vCurrentLangSutta != aLang) {
        if (int *field = ScrollField(m->vCurrentLangSutta))
            *field = view->scrollPosition();
    }
    SetContentLanguage(aLang);
}

void TReaderCommands::SetContentLanguage(int aLang)
{
    if (m->vIsInit)
        return;
    // The setting changes before ViewSutta and acOtherTranslateUpdate, both of which read it.
    settings().vLanguageSutta = aLang;
    ViewSutta(aLang);
    WriteOptionInteger("LanguageSutta", aLang, 1);
    acOtherTranslateUpdate();
}

void TReaderCommands::SetMarginWidth(int level)
{
    // The level is written to the options, applied to the settings, and rendered; the button
    // caption shows the level's number.
    WriteOptionInteger("MarginWidth", level, 2);
    settings().vMarginWidth = level;
    ViewSutta(settings().vLanguageSutta);
    m->btnMarginWidth->setText(QString::number(level));
}

void TReaderCommands::SetZoom(int percent)
{
    view->setZoomPercent(percent);
    // The value read back from the view is what gets stored, so the option holds what the view
    // actually took rather than the raw request.
    WriteOptionInteger("ZoomPercent", view->zoomPercent());
}

// Each step is 10 percent: 100 becomes 110 here or 90 in acZoomOutExecute.
void TReaderCommands::acZoomInExecute() { SetZoom(view->zoomPercent() + 10); }
void TReaderCommands::acZoomOutExecute() { SetZoom(view->zoomPercent() - 10); }

void TReaderCommands::ebContentDocumentComplete(bool ok)
{
    // Taken and cleared first, so a kept position applies to exactly one load.
    const int keep = m_keepScroll;
    m_keepScroll = -1;
    // A search phrase wins over every other restore: all matches are highlighted and the view goes
    // to the first.
    if (!m->vFindSuttaStr.isEmpty()) {
        view->highlightAll(m->vFindSuttaStr, ColorToHTML(settings().vHighlightColor), {}, m->vFindSuttaFolded);
        view->scrollToFirst(m->vFindSuttaStr, {}, m->vFindSuttaFolded);
    } else if (keep > 0) {
        view->setScrollPosition(keep);
    } else if (const QString anchor = m->SuttaTree->TakePageAnchor(); !anchor.isEmpty()) {
        // The anchor is serialised as a one-element JSON array, so any quote or backslash in it
        // becomes a valid JavaScript literal, read back as u[0].
        const QString uid = QString::fromUtf8(QJsonDocument(QJsonArray{anchor}).toJson(QJsonDocument::Compact));
        // The script first adds the class that DeferredLayoutRules uses to lay out every
        // paragraph, so scrollIntoView measures the real page; it runs in the application world,
        // apart from the page's own scripts.
        view->page()->runJavaScript(
            QStringLiteral("(function(u){document.documentElement.classList.add('tevaka-laid-out');"
                           "var e=document.getElementById(u[0]);if(e)e.scrollIntoView();})(%1)")
                .arg(uid),
            QWebEngineScript::ApplicationWorld);
    } else if (const int *field = ScrollField(m->vCurrentLangSutta); field && *field > 0) {
        // Last resort: the position stored for the shown language, used only when one above 0 was
        // recorded.
        view->setScrollPosition(*field);
    }
    // Once the first screen is shown, the rest of a long page is laid out, so
    // that the scroll bar and the stored scroll positions measure the real page.
    view->layOutAll();
    // Emitted after the restore steps, so listeners see the page at its final place.
    emit pageComplete(ok);
}

void TReaderCommands::ebContentShowContextMenu(const QPoint &globalPos)
{
    // Ctrl with the right button is the dictionary lookup, not a menu.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        return;
    m->ppContent->popup(globalPos);
}

void TReaderCommands::acCopyUpdate()
{
    // Copy is enabled only while the view has selected text.
    m->acCopy->setEnabled(!view->selectedText().isEmpty());
}

void TReaderCommands::acOtherTranslateUpdate()
{
    // The sutta of the page shown: while the filter is typed, or finds nothing,
    // the tree's row may be another one for a moment.
    const TContentDataset *content = m->qryTevakaSutas;
    // On only for a loaded sutta that has an alternative Vietnamese text while the content
    // language setting is 1; the toolbar button follows through the changed signal connected in
    // the constructor.
    const bool on = content && !content->IsEmpty() && !content->CONTENT_VIE_OTHER.isNull()
                    && settings().vLanguageSutta == 1;
    m->acOtherTranslate->setEnabled(on);
    m->acOtherTranslate->setVisible(on);
}

void TReaderCommands::acOtherTranslateExecute()
{
    const TContentDataset *content = m->qryTevakaSutas;
    if (!content || content->IsEmpty())
        return;
    // The reference is set only when Open returns a window.
    if (TfrmOtherTranslation *window = TfrmOtherTranslation::Open(m, content->ID_TVC(), content->NAME_TVC_VIE,
                                                                  content->CONTENT_VIE_OTHER)) {
        // The printed pages name the sutta where a web page would print its address.
        static const char *const codes[] = {"", "DN", "MN", "AN", "SN", "KN"};
        // Book ids outside 1..5 pick the empty code, and trimmed() then drops the leading space;
        // for example ID_TVK 2 and NUMBER_TVC 22 give "MN 22" followed by the Pāli name.
        const int book = content->ID_TVK() >= 1 && content->ID_TVK() <= 5 ? content->ID_TVK() : 0;
        window->vReference = QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(codes[book]))
                                 .arg(content->NUMBER_TVC())
                                 .arg(content->NAME_TVC_PAL)
                                 .trimmed();
    }
}
