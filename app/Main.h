#pragma once
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class TLanguageController;
class QComboBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class TContentDataset;
class THtmlView;
class TReaderCommands;
class TSuttaTree;
class TSuttaTreeModel;

// The main window: collection tree on the left, the sutta view on the right,
// the menu bar row of large buttons on top and an icon in the notification area.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Members other windows use.
    int vTevakaBook = 0;
    QString vFindSuttaStr;
    bool vFindSuttaFolded = false; // vFindSuttaStr is matched without diacritics
    int vCurrentLangSutta = 0;
    TSuttaTreeModel *qryTreeSutas = nullptr;   // rows of the tree
    TContentDataset *qryTevakaSutas = nullptr; // the content row of the tree's current row
    THtmlView *ebContent = nullptr;            // the sutta view
    TSuttaTree *SuttaTree = nullptr;           // left pane: collections, filter, tree
    TReaderCommands *Reader = nullptr;         // right pane: page and view commands

    bool vIsInit = false;
    QString vDefTreeSuttaSQL;
    int vVScrollPosPALI = 0, vVScrollPosVIE = 0, vVScrollPosENG = 0;
    bool FIsStartPage = false;
    QDateTime vStartTime, vRunTime;

    // Commands.
    QAction *acExit, *acOption, *acOptionFormat, *acAbout, *acUpdateInfo, *acHelp, *acChangeLang;
    QAction *acDN, *acMN, *acAN, *acSN, *acKN;
    QAction *acExpandTree, *acCollapseTree, *acShowIndexSutas, *acNamePAL, *acNameENG, *acNameVIE;
    QAction *acFindDialog, *acCopy, *acSelectAll, *acPrint, *acPrintPreview, *acSave, *acZoomIn, *acZoomOut;
    QAction *acMarginWidth0, *acMarginWidth1, *acMarginWidth2, *acMarginWidth3;
    QAction *acOtherTranslate, *acDictionary, *acGetWord, *acSearchSutas, *acFavSutta, *acFocusHighlight;
    QAction *acOrganization, *acPhapCu, *acPopupPC;

    // Controls.
    QToolBar *barMain;
    QToolButton *bsiSystem;
    QMenu *bsiSkins, *bsiLanguage;
    QComboBox *bcbInterface, *bcbLanguage;
    QSplitter *splMain;
    QWidget *pnlTree, *pnlContent, *pnlView;
    QVBoxLayout *layView;
    QToolButton *btnDN, *btnMN, *btnAN, *btnSN, *btnKN;
    QLineEdit *edFilterSutta;
    QTreeView *dbtSutas;
    QToolButton *btnFindDialog, *btnCopy, *btnSelectAll, *btnPrint, *btnPrintPreview, *btnSave;
    QToolButton *btnZoomIn, *btnZoomOut, *btnMarginWidth, *btnFocusHighlight, *btnOtherTranslate;
    QToolButton *btnPali, *btnViet, *btnEng;
    QMenu *ppContent, *ppTreeSutas, *ppMarginWidth, *ppMainTray, *ppTreeNames;
    QSystemTrayIcon *tiMainTray = nullptr; // null while there is no notification area
    QTimer *tmrTrayWatch = nullptr;         // looks for a notification area until one appears
    static constexpr int kTrayWatchInterval = 3000;
    // Whether a notification area exists now; replaceable by tests.
    static std::function<bool()> TrayAvailable;
    void ShowTrayIcon();
    QTimer *Timer1;

    // Collection and sutta of the page now shown (0 when none).
    int CurrentTVK() const;
    int CurrentTVC() const;

    void InitMainForm();
    void ApplyOptions();
    // Restores and raises the window (a second start hands over to this one).
    void BringToFront();

    // look:
    void BuildSkinList();
    void bcbInterfaceChange();
    void BuildLanguageList();
    void acChangeLangExecute();
    void acOptionExecute();
    void acAboutExecute();
    TLanguageController *lcMain = nullptr;

    // dhammapada:
    void acPhapCuExecute();
    void acPopupPCExecute();
    // The minute timer: schedules the random-verse popup.
    void Timer1Timer();

    void acExitExecute();
    void acHelpExecute();
    void acUpdateInfoExecute();
    void tiMainTrayClick();
    // The user guide beside the executable in the interface language.
    static QString UserGuideFile(int interfaceLang);

    // Stores the last sutta shown in this session as LastTevaka and LastSutta
    // (1 and 1 when a write fails); nothing when none was shown.
    void StoreLastPosition();
    // A termination signal: leaves any modal loop, asks nothing, stores the
    // last position as a confirmed close does, and ends the event loop.
    void EndBySignal();

    // Question box of the program: Yes/No, question icon, no owner window.
    static bool AskYesNo(const QString &caption, const QString &question);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateActions();
    void CreateLayout();
    void CreateMenus();
    void CreateTray();
    void FormCreate();
    void FormShow();
    bool FormClose();
    QToolButton *ToolButton(QAction *action, const QString &name, QWidget *parent);

    bool m_shown = false;
    bool m_exiting = false;
    int m_shownTVK = 0, m_shownTVC = 0; // the last sutta shown in this session
};

extern QPointer<TfrmMain> frmMain;
