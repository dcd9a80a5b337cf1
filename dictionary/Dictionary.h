#pragma once
#include <QSqlQuery>
#include <QWidget>

class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class THtmlView;
class TLanguageController;
class TWordListModel;

// The dictionary window: the search box above the headword list of the
// current dictionary (the direction) on the left, the entry of the current
// headword on the right. At most one exists, named "frmDictionary"; it is
// freed when it closes.
class TfrmDictionary : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmDictionary(QWidget *owner = nullptr);
    ~TfrmDictionary() override;

    // Looks aText up: picks the direction of its pair in which it is a
    // headword, fills the box, lists the headwords and shows the entry.
    void SearchingText(const QString &AText);
    // Builds the page of the current entry into vHTMLString.
    void SaveHTMLFormatted();
    // The caption of direction code in language (0 Vietnamese, 1 English);
    // also sets the multi button's caption.
    QString DictionaryCaption(int code, int language);

    // The two search parameters of the list for the search box text: the
    // trimmed text with A-Z lowered, and the untrimmed text with its first
    // character upper-cased.
    static QPair<QString, QString> ListParameters(const QString &boxText);
    // Spellings a reader cannot tell apart in the text, tried in order when a
    // looked-up word lists nothing: the other niggahita letter, hyphen and
    // space swapped, lower case, the folded form. Without repeats or w itself.
    static QStringList SpellingVariants(const QString &w);

    bool FIsStartPage = false;
    QString vHTMLString;
    int vDeltaT = 0;
    bool vIsInit = true;
    int vTypeDict = 0;
    QString vSTextEV, vSTextVE, vSTextFV, vSTextVF, vSTextPV, vSTextVP;
    // Off only to measure what the spelling variants add.
    bool vUseSpellingVariants = true;

    QToolBar *barDictionary;
    QToolButton *bsiDicts;
    QMenu *ppDicts;
    QToolButton *bMultiDictionary;
    QAction *acEVShow, *acVEShow, *acPaliViet, *acVietPali, *acEngPali, *acPaliEng;
    QAction *acCopy, *acSelectAll, *acGotoWord;
    QWidget *pnlWords;
    QLineEdit *edSearchWord;
    QListView *gWords;
    QSplitter *splDictionary;
    THtmlView *ebContentWord;
    QMenu *ppContentWord;
    QTimer *TimerDelta;
    TWordListModel *qryWords;
    TLanguageController *lcDictionary = nullptr;

    // Shows the entry of the current headword (also used by the benchmark).
    void ShowWordContent();
    // Lists the headwords of the search box text and shows the entry.
    void RunWordSearch();

    // The entry text last read (WORD_CONTENT of the current headword).
    QString CurrentEntry() const { return m_entry; }
    // The current headword's row, -1 when the list is empty or closed.
    int CurrentRow() const;

signals:
    // RunWordSearch ran (the typing delay's search).
    void wordSearchRun();
    // The entry view finished loading the window's page.
    void entryComplete(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateLayout();
    void FormCreate();
    void FormShow();
    void DirectionExecute(int code);
    void SelectDictionary(int code, const QString &text, const QString &caption);
    void RememberSearchText();
    void LoadWords();
    bool LoadList(const QString &text);
    void TimerDeltaTimer();
    bool edSearchWordKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    void MoveBy(int delta);
    void bMultiDictionaryClick();
    void ReadEntry();
    bool CheckWord(int typeDict, const QString &word);
    void ebContentWordBeforeNavigate(const QUrl &url, bool &cancel);
    void acCopyUpdate();
    void StartDelay();

    QSqlQuery qryContents, qryCheckWord;
    QString m_entry;
    bool m_shown = false;
    bool m_moving = false; // the list's own moves while it is reloaded
};
