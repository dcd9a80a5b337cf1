/*
 * Shows the program's About box: a header with the icon, name, version and freeware note, a
 * fixed-size HTML view holding the About page, a "more info" link and a Close button. The page is
 * chosen once, at construction, by the interface language. It is stored in a hidden plain-text
 * editor, and FormCreate then hands it to the view. FIsStartPage is set just before that load and
 * cleared when the view reports the document complete. Until then every navigation proceeds;
 * afterwards any URL containing "http" is cancelled in the view and opened in the default browser
 * instead. Closing the dialog stops the web engine before the window goes.
 */
#include "app/About.h"
#include "common/AppGlobals.h"
#include "common/HtmlView.h"
#include "look/FontStyle.h"
#include "look/LanguageController.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>


QString TfrmGioithieu::AboutPage()
{
    // Only the value 1 selects English; 0 and any other value give the Vietnamese page.
    return vInterfaceLang == 1 ? AboutPageEnglish() : AboutPageVietnamese();
}

// Goes into each page's head through the %2 placeholder. Scrollbars are hidden because the page
// sits in a fixed-size panel.
static const char kAboutStyle[] = R"(<style>
body { font-family: "Segoe UI", sans-serif; font-size: 9.5pt; margin: 6px 8px; line-height: 1.35; }
::-webkit-scrollbar { display: none; }
h3 { font-size: 11pt; margin: 0 0 6px 0; color: #800000; }
p { margin: 0 0 7px 0; }
ul { margin: 0 0 7px 0; padding-left: 18px; }
</style>)";

QString TfrmGioithieu::AboutPageVietnamese()
{
    // The two-argument arg() fills %1 with ProgramWebPage() and %2 with the style, so the feedback
    // link becomes ProgramWebPage() followed by "/issues".
    return QString::fromUtf8(R"(<!DOCTYPE html>
<html lang="vi"><head><meta charset="utf-8">
%2</head><body>
<h3>Tevaka – đọc và học Kinh Tạng Pāli</h3>
<p>Tevaka là phần mềm giúp đọc và tìm hiểu các bài kinh thuộc Tạng Kinh Pāli
(Trường Bộ, Trung Bộ, Tăng Chi Bộ, Tương Ưng Bộ và Tiểu Bộ). Mỗi bài kinh xem được
bằng tiếng Pāli, Việt hoặc Anh, kèm từ điển, tìm kiếm, đánh dấu đoạn kinh và Pháp Cú mỗi ngày.</p>
<p>Nguồn văn bản:</p>
<ul>
<li>Kinh văn Pāli (Mahāsaṅgīti) và bản dịch tiếng Anh của Tỳ khưu Sujato
lấy từ <a href="https://suttacentral.net/">SuttaCentral</a>
(<a href="https://github.com/suttacentral/bilara-data">bilara-data</a>).</li>
<li>Bản dịch tiếng Việt của Hòa thượng Thích Minh Châu (Trung Bộ do Bình Anson hiệu đính)
và của Tỳ khưu Indacanda (Tiểu Bộ), theo bản đăng trên
<a href="https://suttacentral.net/">SuttaCentral</a>.</li>
<li>Bản dịch Pháp Cú khác của Hòa thượng Thích Thiện Siêu, theo
<a href="https://github.com/bixycler/PhapCu-Dhammapada">PhapCu-Dhammapada</a>.</li>
</ul>
<p>Bản quyền các bản dịch thuộc về dịch giả. Tevaka được phát hành <b>miễn phí</b>,
không nhằm mục đích thương mại.</p>
<p>Góp ý, báo lỗi: <a href="%1/issues">trang góp ý của dự án</a>.</p>
</body></html>
)").arg(ProgramWebPage(), QString::fromLatin1(kAboutStyle));
}


// The same page for the English interface: one language at a time.
QString TfrmGioithieu::AboutPageEnglish()
{
    return QString::fromUtf8(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
%2</head><body>
<h3>Tevaka – reading and studying the Pāli suttas</h3>
<p>Tevaka helps you read and study the discourses of the Pāli Sutta Piṭaka (the Long, Middle-length, Numbered,
Linked and Minor collections). Every sutta reads in Pāli, Vietnamese or English, with a dictionary, search,
marked passages and a daily Dhammapada verse.</p>
<p>Sources of the texts:</p>
<ul>
<li>The Pāli texts (Mahāsaṅgīti) and the English translations of Bhikkhu Sujato
from <a href="https://suttacentral.net/">SuttaCentral</a>
(<a href="https://github.com/suttacentral/bilara-data">bilara-data</a>).</li>
<li>The Vietnamese translations of the Venerable Thích Minh Châu (the Middle-length Discourses revised by Bình Anson)
and of Bhikkhu Indacanda (the Minor Collection), as published on
<a href="https://suttacentral.net/">SuttaCentral</a>.</li>
<li>The other Vietnamese translation of the Dhammapada by the Venerable Thích Thiện Siêu, from
<a href="https://github.com/bixycler/PhapCu-Dhammapada">PhapCu-Dhammapada</a>.</li>
</ul>
<p>The translations remain the property of their translators. Tevaka is distributed <b>free of charge</b>,
for no commercial purpose.</p>
<p>Suggestions and bug reports: <a href="%1/issues">the project's feedback page</a>.</p>
</body></html>
)").arg(ProgramWebPage(), QString::fromLatin1(kAboutStyle));
}

TfrmGioithieu::TfrmGioithieu(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmGioithieu");
    setWindowTitle(QString::fromUtf8("Giới thiệu Tevaka"));
    setFont(QFont("Segoe UI", 10));
    // The dialog cannot be resized, so the header, the 390x342 panel and the button row keep their
    // positions.
    setFixedSize(444, 528);

    lbTevaka = new QLabel("Tevaka", this);
    lbTevaka->setObjectName("lbTevaka");
    lbTevaka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont title("Segoe UI Semibold", 18);
    title.setBold(true);
    lbTevaka->setFont(title);
    lbVersion = new QLabel("Version 3.0", this);
    lbVersion->setObjectName("lbVersion");
    lbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbVersion->setFont(QFont("Segoe UI", 10));
    lbFreeware = new QLabel(QString::fromUtf8("Phần mềm miễn phí"), this);
    lbFreeware->setObjectName("lbFreeware");
    lbFreeware->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbFreeware->setFont(QFont("Segoe UI", 9));
    imgTevaka = new QLabel(this);
    imgTevaka->setObjectName("imgTevaka");
    // Registers the compiled-in resource so that the ":/app/tevaka.svg" path below resolves to the
    // icon.
    Q_INIT_RESOURCE(app);
    const QIcon icon(QStringLiteral(":/app/tevaka.svg")); // the program's own icon
    imgTevaka->setPixmap(icon.pixmap(32, 32));
    imgTevaka->setFixedSize(32, 32);

    auto *pnlAbout = new QWidget(this);
    pnlAbout->setObjectName("pnlAbout");
    // The HTML view fills this panel with zero margins, so the panel's fixed size is also the
    // page's visible area.
    pnlAbout->setFixedSize(390, 342);
    wbAbout = new THtmlView(pnlAbout);
    wbAbout->setObjectName("wbAbout");
    auto *panelLayout = new QVBoxLayout(pnlAbout);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(wbAbout);
    // Marks the end of the first load; from then on wbAboutBeforeNavigate2 sends web links out to
    // the browser.
    connect(wbAbout, &THtmlView::documentComplete, this, [this] { FIsStartPage = false; });
    // A direct connection runs the slot inside the emit, so the view reads back the cancel flag
    // the slot sets before it navigates.
    connect(wbAbout, &THtmlView::beforeNavigate, this, &TfrmGioithieu::wbAboutBeforeNavigate2, Qt::DirectConnection);

    lbUpdateInfo = new QLabel(QString::fromUtf8("Thông tin thêm..."), this);
    lbUpdateInfo->setObjectName("lbUpdateInfo");
    QFont link = lbUpdateInfo->font();
    link.setUnderline(true);
    lbUpdateInfo->setFont(link);
    lbUpdateInfo->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so eventFilter turns a mouse release on this label into
    // lbUpdateInfoClick.
    lbUpdateInfo->installEventFilter(this);
    btnClose = new QPushButton(QString::fromUtf8("Đó&ng"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    // Close only accepts the dialog; the caller's exec() then returns.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    mmAbout = new QPlainTextEdit(this);
    mmAbout->setObjectName("mmAbout");
    mmAbout->setVisible(false);
    // The language is fixed here: the page text is not rebuilt if the interface language changes
    // while the dialog is open.
    mmAbout->setPlainText(AboutPage());

    auto *head = new QHBoxLayout;
    head->addWidget(imgTevaka, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(lbTevaka);
    names->addWidget(lbVersion);
    names->addWidget(lbFreeware);
    head->addLayout(names, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lbUpdateInfo);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(pnlAbout, 1, Qt::AlignHCenter);
    layout->addLayout(bottom);

    // Must run after every widget above exists, because it restyles the labels and loads the page
    // into wbAbout.
    FormCreate();
    m_language = new TLanguageController(this);
}

void TfrmGioithieu::FormCreate()
{
    // The casts give the initializer list one element type, since the labels and the push button
    // have different pointer types.
    for (QWidget *w : {static_cast<QWidget *>(lbTevaka), static_cast<QWidget *>(lbVersion),
                       static_cast<QWidget *>(lbFreeware), static_cast<QWidget *>(btnClose)}) {
        QFont f = w->font();
        SetFontQuality(f);
        w->setFont(f);
    }
    // Maroon, dark grey and blue as designed; on a dark skin lighter shades of them.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    // The window's lightness decides the colours: below 128 out of 255 counts as a dark skin and
    // gets the lighter shades.
    lbTevaka->setStyleSheet(dark ? "color: #f0a0a0;" : "color: #800000;");
    lbFreeware->setStyleSheet(dark ? "color: #c0c0c0;" : "color: #404040;");
    lbUpdateInfo->setStyleSheet(dark ? "color: #8ab4ff;" : "color: #0000ff;");
    // The flag stays up until the view reports the page loaded: the load is asynchronous.
    FIsStartPage = true;
    // Reads back the HTML kept in the hidden editor and loads it into the view as UTF-8 bytes.
    wbAbout->loadHtml(mmAbout->toPlainText().toUtf8());
}

void TfrmGioithieu::wbAboutBeforeNavigate2(const QUrl &url, bool &cancel)
{
    if (!FIsStartPage && url.toString().contains(QLatin1String("http"))) {
        cancel = true;
        QDesktopServices::openUrl(url);
    }
}

void TfrmGioithieu::lbUpdateInfoClick()
{
    QDesktopServices::openUrl(QUrl(ProgramWebPage()));
}

bool TfrmGioithieu::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed, not consumed: the base filter's result is returned, so the label
    // still receives the release.
    if (watched == lbUpdateInfo && event->type() == QEvent::MouseButtonRelease)
        lbUpdateInfoClick();
    return QDialog::eventFilter(watched, event);
}

void TfrmGioithieu::closeEvent(QCloseEvent *event)
{
    // The view goes before the window: stop its page from loading anything more.
    wbAbout->engineView()->stop();
    QDialog::closeEvent(event);
}
