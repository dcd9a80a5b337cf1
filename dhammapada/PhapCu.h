#pragma once
#include "dhammapada/Verse.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMessageBox;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class TLanguageController;
class TPaliVoicePlayer;
class TVerseCards;

// "Vui học cùng Pháp Cú": the Dhammapada's 423 verses in Pali, Vietnamese and
// English, as a slideshow (in order or at random within a range of verse
// numbers, advancing by itself) or chapter by chapter as cards, where the
// Pali recitation of a verse can be heard.
class TfrmPhapCu : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPhapCu(QWidget *owner = nullptr);
    ~TfrmPhapCu() override;

    static const char *const kChaptersSQL;
    static const char *const kAllPhapCuSQL;
    static const char *const kGetOnePCSQL;
    // The recording is written beside the executable under this name.
    static QString VoiceFileName();

    enum TypeView { ViewInOrder = 0, ViewRandom = 1, ViewAll = 2 };

    int vNumPC = 1;          // next verse of the in-order slideshow
    TVerse ShownVerse;       // verse of the slideshow (NO_PHC 0 before the first)

    // Toolbar.
    QToolBar *barPhapCu;
    QLabel *lbTypeView, *lbFrom, *lbTo, *bsAutoLabel, *lbInterval, *txtSecond;
    QComboBox *bcTypeView;
    QSpinBox *seFrom, *seTo, *seInterval;
    QCheckBox *beiAutoChange;
    QAction *acPlay, *acPause, *acStop, *acPaliSpeak;
    QToolButton *btnVoiceSpeak;
    TPaliVoicePlayer *mpPaliVoice;
    // Pages.
    QStackedWidget *pcPhapCu;
    QWidget *tsSlide, *tsAll;
    QLabel *lcPali, *lcViet, *lcEnglish, *lbPham;
    QSplitter *splAll;
    QStandardItemModel *qryChapters;
    QTableView *gChapters;
    QLabel *lbNoChapters;
    QToolBar *navChapters;
    TVerseCards *gAllPhapCu;
    QMenu *ppVerse;
    QTimer *tmSlide;
    TLanguageController *lcPhapCu;

    // Handlers, public so that tests can drive them as the user would.
    void bcTypeViewChange();
    void seFromChange();
    void seToChange();
    void seIntervalChange();
    int NextVerseNumber();
    void ShowNextVerse();
    void tmSlideTimer();
    void acPlayExecute();
    void acPauseExecute();
    void acStopExecute();
    void acPaliSpeakExecute();
    void OpenChapters();
    void OpenVerses();
    void CurrentVerseChanged();
    void PlaceSlideLabels();
    // The player control, hidden until a recitation starts.
    void ShowPlayer(bool shown);
    bool PlayerShown() const;

    // The failure notice of the recitation, while it is open.
    QPointer<QMessageBox> msgPaliVoice;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateToolbar();
    void CreateSlidePage();
    void CreateAllPage();
    void FormShow();
    void ShowVoiceFailure();
    void ColourSlideLabels();
    bool m_shown = false;
    bool m_loadingChapters = false;
};
