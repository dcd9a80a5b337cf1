#pragma once
#include <QObject>

class TfrmMain;
class THtmlView;
class QPoint;
class QUrl;

// The sutta view of the main window and the commands above it: the page
// composed from the content dataset, content language with a scroll position
// per language, margin level, zoom, find, copy, print and save, the view's
// context menu, the highlight of a search phrase, and the other-translation
// command.
class TReaderCommands : public QObject
{
    Q_OBJECT
public:
    explicit TReaderCommands(TfrmMain *main);

    // Composes the page of the content dataset's row in language aLang and loads it.
    void ViewSutta(int aLang);
    void SetContentLanguage(int aLang);
    // Composes the shown page again (skin, colours or font changed) and puts
    // it back at the reader's present scroll position.
    void RenderAgain();
    // The languages, besides the one asked for, in which the current sutta has
    // a text, for the notice page: "Bài kinh này có: Pāli, English."; empty
    // for a node row, an empty tree or a sutta without any text.
    QString AvailableLanguagesLine(int aLang, int interfaceLang) const;
    // The language buttons: remember where the reader is, then switch.
    void LanguageButtonClick(int aLang);
    void SetMarginWidth(int level);
    void acZoomInExecute();
    void acZoomOutExecute();
    void acCopyUpdate();
    void acOtherTranslateUpdate();
    void acOtherTranslateExecute();

signals:
    // ebContent finished loading a page (after the highlight or scroll restore).
    void pageComplete(bool ok);

private:
    void dsTevakaSutasDataChange();
    void ebContentDocumentComplete(bool ok);
    void ebContentBeforeNavigate2(const QUrl &url, bool &cancel);
    void ebContentShowContextMenu(const QPoint &globalPos);
    void SetZoom(int percent);
    int *ScrollField(int lang);

    TfrmMain *m;
    THtmlView *view;
    int m_keepScroll = -1; // the position the next loaded page returns to, -1 none
};
