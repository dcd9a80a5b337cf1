/*
 * Shows one random verse in a fixed-size tool dialog that slides up from the bottom right of the
 * screen and fades out when closed. Execute refuses to open a second popup, which Find detects by
 * object name. It then builds the dialog, has NgaunhienPhapcu read and lay out a verse, parks the
 * dialog below the screen with PlaceAtStart and runs it modally. The first showEvent starts
 * Timer2, which raises the window to RestTop. A close is first refused while vCntTrans is above 0
 * and starts Timer1 instead; Timer1 lowers the opacity step by step and calls close() again at 0,
 * and that second close is accepted.
 */
#include "dhammapada/PopupTevaka.h"
#include "dhammapada/ReadableColor.h"
#include "look/FontStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

const char *const TfrmPopupTevaka::kGetPCSQL =
    "SELECT P.NO_PHC, P.NO_CHAPTER, P.CONTENT_PHC, P.CONTENT_PHC_PALI, P.CONTENT_PHC_ENG, P.CHAPTER_PHC, "
    "P.CHAPTER_PHC_PALI, P.CHAPTER_PHC_ENG FROM PHAP_CU P where P.NO_PHC = :NO_PHC";

// LayoutLabels centres the texts on kWidth / 2 = 280.
static constexpr int kWidth = 560, kHeight = 300;
static constexpr int kBottomGap = 29;

// A pixel size, unlike a point size, gives the same number of pixels on every screen.
static QFont pixelFont(const QString &family, int pixels, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setItalic(italic);
    SetFontQuality(f);
    return f;
}

TfrmPopupTevaka::TfrmPopupTevaka(QWidget *owner) : QDialog(owner)
{
    // CustomizeWindowHint keeps only the hints listed here: a title and a close box, with no
    // minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Tevaka");
    setFixedSize(kWidth, kHeight);
    setFont(pixelFont("Tahoma", 11));

    pnlPopup = new QWidget(this);
    pnlPopup->setObjectName("pnlPopup");
    pnlPopup->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlPopup);
    auto label = [&](const char *name, const QFont &font, Qt::Alignment alignment) {
        auto *l = new QLabel(pnlPopup);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setAlignment(alignment);
        l->setTextFormat(Qt::PlainText);
        l->setProperty("tag", -1); // fonts stay as designed
        return l;
    };
    lcPali = label("lcPali", pixelFont("Segoe UI", 13), Qt::AlignHCenter | Qt::AlignBottom);
    lcPali->setWordWrap(true);
    lcPali->setFixedSize(544, 72);
    // This places the label at x = 272 - 272 = 0 and y = 98 - 72 = 26. LayoutLabels later moves it
    // to x = 280 - 272 = 8 and keeps y.
    lcPali->move(272 - 544 / 2, 98 - 72);
    lcViet = label("lcViet", pixelFont("Tahoma", 11, true), Qt::AlignRight | Qt::AlignTop);
    lcEnglish = label("lcEnglish", pixelFont("Tahoma", 11, true), Qt::AlignLeft | Qt::AlignTop);
    lbPham = label("lbPham", pixelFont("Tahoma", 12, true), Qt::AlignLeft | Qt::AlignTop);
    // The colours are fitted to the panel background as it is at construction. lcViet and
    // lcEnglish keep the palette's text colour.
    const QColor background = pnlPopup->palette().color(QPalette::Window);
    auto colour = [&](QLabel *l, const QColor &c) { SetTextColour(l, ReadableColor(c, background)); };
    colour(lcPali, kMaroon);
    colour(lbPham, QColor(69, 69, 69));

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(20);
    connect(Timer2, &QTimer::timeout, this, &TfrmPopupTevaka::Timer2Timer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(2);
    connect(Timer1, &QTimer::timeout, this, &TfrmPopupTevaka::Timer1Timer);

    setWindowOpacity(1.0);
    // While vCntTrans is above 0, closeEvent starts the fade instead of closing.
    vCntTrans = 200;
}

QWidget *TfrmPopupTevaka::Find()
{
    // The name is set only just before exec in Execute, so a popup that is still being prepared is
    // not found.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPopupTevaka"))
            return w;
    return nullptr;
}

void TfrmPopupTevaka::Execute(QWidget *owner)
{
    if (QWidget *open = Find()) {
        if (open->isMinimized())
            open->showNormal();
        return; // an open popup blocks the next one
    }
    try {
        // If the owner deletes its child during exec, the QPointer becomes null and the delete
        // below does nothing.
        QPointer<TfrmPopupTevaka> popup = new TfrmPopupTevaka(owner);
        // No verse could be read, so the dialog is discarded without ever being shown.
        if (!popup->NgaunhienPhapcu()) {
            delete popup;
            return;
        }
        popup->PlaceAtStart();
        popup->setObjectName("frmPopupTevaka");
        popup->exec();
        delete popup; // null when the owner went first
    } catch (...) {
    }
}

bool TfrmPopupTevaka::NgaunhienPhapcu()
{
    // The verse is read into a temporary, so Verse and the labels keep their old values when the
    // read fails.
    TVerse verse;
    if (!ReadOneVerse(QString::fromLatin1(kGetPCSQL), RandomVerse(1, kVerseCount), verse))
        return false;
    Verse = verse;
    lcPali->setText(verse.CONTENT_PHC_PALI);
    lcViet->setText(verse.CONTENT_PHC);
    lcEnglish->setText(verse.CONTENT_PHC_ENG);
    lbPham->setText(VerseReference(verse, 0)); // Vietnamese in both interfaces
    LayoutLabels();
    return true;
}

QRect TfrmPopupTevaka::ScreenArea() const
{
    // The owner's screen is used, falling back to the primary screen, and to a fixed 1024x768
    // rectangle when there is no screen at all.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int TfrmPopupTevaka::RestTop() const
{
    const QRect area = ScreenArea();
    // Example: an area from y 0 with height 1040 and a frame 330 high gives 1040 - 330 - 29 = 681.
    return area.y() + area.height() - frameGeometry().height() - kBottomGap;
}

void TfrmPopupTevaka::PlaceAtStart()
{
    const QRect area = ScreenArea();
    // With the same area, the top starts at 1040 - 29 = 1011.
    move(area.x() + area.width() - frameGeometry().width(), area.y() + area.height() - kBottomGap);
}

void TfrmPopupTevaka::LayoutLabels()
{
    const int half = kWidth / 2;
    // Each side column gets 280 - 12 - 8 = 260 pixels, with a 12-pixel gap on each side of the
    // centre line.
    const int textWidth = half - 12 - 8;
    for (QLabel *l : {lcViet, lcEnglish, lbPham})
        FitVerseLabel(l, textWidth);
    lcPali->move(half - lcPali->width() / 2, lcPali->y());
    // With the Pali label at y 26 and 72 high, the translations start at 26 + 72 + 12 = 110.
    const int top = lcPali->y() + lcPali->height() + 12;
    // English starts at x 292, left-aligned after the centre gap. Vietnamese ends at x 268,
    // right-aligned before the gap.
    lcEnglish->move(half + 12, top);
    lcViet->move(half - lcViet->width() - 12, top);
    // The chapter reference sits under the English text, 16 pixels lower, and shares its left
    // edge.
    lbPham->move(lcEnglish->x(), lcEnglish->y() + lcEnglish->height() + 16);
}

void TfrmPopupTevaka::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent can arrive again, for instance after the popup is restored from minimised, so the
    // setup runs only once.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmPopupTevaka::FormShow()
{
    ApplyWindowFonts(this);
    // The labels are laid out again because applying the window fonts can change their sizes.
    LayoutLabels();
    Timer2->start();
}

void TfrmPopupTevaka::Timer2Timer()
{
    const int target = RestTop();
    // Flush right again: a window manager adds its frame only once the popup shows.
    const QRect area = ScreenArea();
    const int left = area.x() + area.width() - frameGeometry().width();
    // The window rises 2 pixels every 20 ms. From 1011 to 681 that is 165 ticks, about 3.3
    // seconds. The else branch snaps to the exact target and also covers an odd distance.
    if (y() > target) {
        move(left, y() - 2);
    } else {
        move(left, target);
        Timer2->stop();
    }
}

void TfrmPopupTevaka::closeEvent(QCloseEvent *event)
{
    // The first close is turned into the start of the fade.
    if (vCntTrans > 0) {
        event->ignore();
        Timer1->start();
        return;
    }
    Timer1->stop();
    event->accept();
    // This ends exec with Accepted, so Execute goes on to delete the popup.
    QDialog::done(QDialog::Accepted);
}

// Escape closes the popup the same way as its close box: it fades out.
void TfrmPopupTevaka::reject() { close(); }

void TfrmPopupTevaka::Timer1Timer()
{
    vCnt += 2;
    // vCntTrans falls by 2 on each tick, so reaching 0 from 200 takes 100 ticks.
    vCntTrans = 200 - vCnt;
    // Qt keeps the opacity as a byte, truncated: half a step up gives exactly vCntTrans.
    setWindowOpacity((qMax(0, vCntTrans) + 0.5) / 255.0);
    if (vCntTrans <= 0) {
        Timer1->stop();
        // vCntTrans is now 0 or below, so closeEvent accepts this close.
        close();
    }
}
