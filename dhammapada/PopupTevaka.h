#pragma once
#include "dhammapada/Verse.h"

#include <QDialog>

class QLabel;
class QTimer;

// The random verse that rises from the bottom right corner of the screen at
// the set interval. Its texts stay Vietnamese whatever the interface language.
class TfrmPopupTevaka : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPopupTevaka(QWidget *owner = nullptr);

    static const char *const kGetPCSQL;

    // The main window's acPopupPC: one popup at a time (a minimised one is
    // restored instead), a random verse, shown modally from the bottom right
    // corner; errors are swallowed and no popup is shown.
    static void Execute(QWidget *owner);
    // The open popup, if any.
    static QWidget *Find();

    // Picks and shows a random verse; false when it cannot be read.
    bool NgaunhienPhapcu();
    // The screen area the popup rises in: the available area of the owner's
    // screen, so a panel never covers it.
    QRect ScreenArea() const;
    // Top of the popup at rest: 29 pixels above the bottom of ScreenArea().
    int RestTop() const;
    // Off-screen start: only the top 29 pixels inside, flush right.
    void PlaceAtStart();

    int vCntTrans = 200; // opacity while fading; the window closes when it is 0 or below
    int vCnt = 0;        // fade progress, 2 per step
    TVerse Verse;

    QWidget *pnlPopup;
    QLabel *lcPali, *lcViet, *lcEnglish, *lbPham;
    QTimer *Timer2; // slide-in, 20 ms
    QTimer *Timer1; // fade-out, 2 ms

    void Timer2Timer();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void LayoutLabels();
    bool m_shown = false;
};
