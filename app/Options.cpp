/*
 * Shows and edits the reader's options: font and two colours on one tab, the start page, the
 * Dhammapada popup and the start-with-system entry on the other. The constructor fills the
 * controls from the options key through LoadOptions, and every show sets the captions in the
 * interface language. OK writes the key through SaveOptions and copies the same choices into the
 * data module's fields before accepting. Mặc định writes fixed defaults to the key and reloads the
 * controls from it. The start-with-system box is written on its own, whenever it gains or loses
 * focus, so Cancel does not undo it.
 */
#include "app/Options.h"
#include "data/dmTevaka.h"
#include "look/ColorComboBox.h"
#include "look/LanguageController.h"
#include "settings/Registry.h"
#include "settings/SettingsRecord.h"

#include <QCheckBox>
#include <QList>
#include <QPair>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Registry;

// Captions are created empty and only named; FormShow gives them their text, so an interface
// language other than 0 or 1 leaves them blank.
static QLabel *itemCaption(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

TfrmOptions::TfrmOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmOptions");
    setWindowTitle(QString::fromUtf8("Tùy chọn"));
    setFont(QFont("Segoe UI", 10));
    setFixedSize(394, 372);

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName("pcOptions");
    tsFormat = new QWidget;
    tsFormat->setObjectName("tsFormat");
    tsSystem = new QWidget;
    tsSystem->setObjectName("tsSystem");
    pcOptions->addTab(tsFormat, QString::fromUtf8("  Hiển thị  "));
    pcOptions->addTab(tsSystem, QString::fromUtf8("  Hệ thống  "));

    auto *format = new QFormLayout(tsFormat);
    cbFontName = new QComboBox(tsFormat);
    cbFontName->setObjectName("cbFontName");
    cbFontName->setEditable(true);
    // Typed text is never added to the list; ChosenFont accepts only text that matches an existing
    // entry.
    cbFontName->setInsertPolicy(QComboBox::NoInsert);
    // The design font names resolve to an installed family (look/FontAliases.h),
    // so they are offered even where no font of that name is installed.
    QStringList families = QFontDatabase::families();
    if (!families.contains("Segoe UI"))
        families.append("Segoe UI");
    families.sort(Qt::CaseInsensitive);
    cbFontName->addItems(families);
    // No entry is chosen until LoadOptions finds a font name, and while none is chosen SaveOptions
    // does not write FontName.
    cbFontName->setCurrentIndex(-1);
    ccbBgColor = new TColorComboBox(tsFormat);
    ccbBgColor->setObjectName("ccbBgColor");
    ccbSeachHighlightColor = new TColorComboBox(tsFormat);
    ccbSeachHighlightColor->setObjectName("ccbSeachHighlightColor");
    lcFormatItemFontName = itemCaption("lcFormatItemFontName", tsFormat);
    lcFormatItemBgColor = itemCaption("lcFormatItemBgColor", tsFormat);
    lcFormatItemHighlightColor = itemCaption("lcFormatItemHighlightColor", tsFormat);
    format->addRow(lcFormatItemFontName, cbFontName);
    format->addRow(lcFormatItemBgColor, ccbBgColor);
    format->addRow(lcFormatItemHighlightColor, ccbSeachHighlightColor);

    auto *system = new QFormLayout(tsSystem);
    cbOpenSutta = new QComboBox(tsSystem);
    cbOpenSutta->setObjectName("cbOpenSutta");
    cbOpenSutta->addItems({QString::fromUtf8("Bài kinh sau cùng"), QString::fromUtf8("Bài kinh ngẫu nhiên"),
                           QString::fromUtf8("Không tùy chọn")});
    // Index -1 until a stored OpenSutta of 1 to 3 is loaded; the stored value is always the index
    // plus one.
    cbOpenSutta->setCurrentIndex(-1);
    cbPopupActive = new QCheckBox(tsSystem);
    cbPopupActive->setObjectName("cbPopupActive");
    sePopupTime = new QSpinBox(tsSystem);
    sePopupTime->setObjectName("sePopupTime");
    // setValue clamps to this range, so a stored PopupTime of 500 shows as 240 and is saved back
    // as 240 on OK.
    sePopupTime->setRange(1, 240);
    sePopupTime->setValue(1);
    cbStartWin = new QCheckBox(tsSystem);
    cbStartWin->setObjectName("cbStartWin");
    // Focus in and focus out on this box reach eventFilter, which writes the entry at once.
    cbStartWin->installEventFilter(this);
    lcSystemItemOpenAppWith = itemCaption("lcSystemItemOpenAppWith", tsSystem);
    lcSystemItemDhammapadaPopup = itemCaption("lcSystemItemDhammapadaPopup", tsSystem);
    lcSystemItemSecondPerNo = itemCaption("lcSystemItemSecondPerNo", tsSystem);
    lcSystemItemStartWithWindows = itemCaption("lcSystemItemStartWithWindows", tsSystem);
    auto *interval = new QHBoxLayout;
    interval->addWidget(sePopupTime);
    interval->addWidget(lcSystemItemSecondPerNo, 1);
    system->addRow(lcSystemItemOpenAppWith, cbOpenSutta);
    system->addRow(lcSystemItemDhammapadaPopup, cbPopupActive);
    system->addRow(QString(), interval);
    system->addRow(lcSystemItemStartWithWindows, cbStartWin);

    btnDefault = new QPushButton(QString::fromUtf8("&Mặc định"), this);
    btnDefault->setObjectName("btnDefault");
    btnOK = new QPushButton(QString::fromUtf8("Đồ&ng ý"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QString::fromUtf8("&Bỏ qua"), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnDefault, &QPushButton::clicked, this, &TfrmOptions::acDefaultExecute);
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptions::acOKExecute);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcOptions, 1);
    layout->addLayout(buttons);

    // The controls must all exist before FormCreate fills them from the key.
    FormCreate();
    m_language = new TLanguageController(this);
}

void TfrmOptions::FormCreate()
{
    LoadOptions();
    // With no data module the box starts unchecked.
    cbStartWin->setChecked(frmTevakaDM && frmTevakaDM->vStartWin);
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmOptions::FormShow()
{
    struct Caption
    {
        QLabel *label;
        const char *vie;
        const char *eng;
    };
    const Caption captions[] = {
        {lcFormatItemFontName, "Phông chữ", "Font name"},
        {lcFormatItemBgColor, "Màu nền văn bản", "Background color"},
        {lcFormatItemHighlightColor, "Màu kết quả tìm kiếm", "Highlight color"},
        {lcSystemItemOpenAppWith, "Mở ứng dụng theo", "Open application with"},
        {lcSystemItemDhammapadaPopup, "Hiển thị popup Pháp Cú", "Dhammapada popup"},
        {lcSystemItemSecondPerNo, "phút/1 lần", "minutes"},
        {lcSystemItemStartWithWindows, "Khởi động cùng hệ thống", "Start with the system"},
    };
    // Any other language keeps whatever text the labels already hold, which is empty on the first
    // show.
    if (vInterfaceLang != 0 && vInterfaceLang != 1)
        return;
    for (const Caption &c : captions)
        c.label->setText(QString::fromUtf8(vInterfaceLang == 0 ? c.vie : c.eng));
}

void TfrmOptions::setFontText(const QString &family)
{
    // MatchFixedString compares without regard to case, so a stored "segoe ui" selects the "Segoe
    // UI" entry; a name not in the list is shown as edit text with no entry chosen.
    const int index = cbFontName->findText(family, Qt::MatchFixedString);
    cbFontName->setCurrentIndex(index);
    if (index < 0)
        cbFontName->setEditText(family);
}

void TfrmOptions::LoadOptions()
{
    Key key;
    if (!key.open(RootKey::CurrentUser, kOptionsKey, false))
        return;
    // In order; the first value that cannot be read leaves the rest as shown.
    qint32 n = 0;
    QString s;
    if (!key.readInteger("OpenSutta", n))
        return;
    // Stored 1, 2 or 3 select entries 0, 1 or 2; any other number clears the choice, for example 0
    // gives -1.
    cbOpenSutta->setCurrentIndex(n >= 1 && n <= 3 ? n - 1 : -1);
    if (!key.readInteger("PopupActive", n))
        return;
    cbPopupActive->setChecked(n != 0);
    if (!key.readInteger("PopupTime", n))
        return;
    sePopupTime->setValue(n);
    if (!key.readString("FontName", s))
        return;
    setFontText(s);
    if (!key.readInteger("BgColor", n))
        return;
    // The stored integer is taken back as the unsigned colour value, the reverse of the cast
    // SaveOptions makes.
    ccbBgColor->setColorValue(quint32(n));
    if (!key.readInteger("SeachHighlightColor", n))
        return;
    ccbSeachHighlightColor->setColorValue(quint32(n));
}

QString TfrmOptions::ChosenFont() const
{
    // The list entry the text names; typed text that names no font is no choice.
    const int index = cbFontName->findText(cbFontName->currentText().trimmed(), Qt::MatchFixedString);
    // Returns the list's own spelling, so typed text "SEGOE UI " yields "Segoe UI".
    return index >= 0 ? cbFontName->itemText(index) : QString();
}

bool TfrmOptions::SaveOptions()
{
    Key key;
    if (!key.open(RootKey::CurrentUser, kOptionsKey, true))
        return false;
    // Only what the controls really hold: a list with no entry chosen keeps
    // the stored value rather than store an empty font or a colour nobody chose.
    QList<QPair<QString, Value>> values;
    // Only collects a named integer; nothing reaches the key until writeValues.
    auto integer = [&values](const char *name, qint32 number) {
        Value v;
        v.type = Value::Integer;
        v.number = number;
        values.append({QString::fromLatin1(name), v});
    };
    if (cbOpenSutta->currentIndex() >= 0)
        integer("OpenSutta", cbOpenSutta->currentIndex() + 1);
    // The check box and spin box always hold a value, so these two are stored on every save.
    integer("PopupActive", cbPopupActive->isChecked() ? 1 : 0);
    integer("PopupTime", sePopupTime->value());
    if (const QString font = ChosenFont(); !font.isEmpty()) {
        Value v;
        v.type = Value::String;
        v.text = font;
        values.append({QStringLiteral("FontName"), v});
    }
    if (ccbBgColor->list()->currentIndex() >= 0)
        integer("BgColor", qint32(ccbBgColor->colorValue()));
    if (ccbSeachHighlightColor->list()->currentIndex() >= 0)
        integer("SeachHighlightColor", qint32(ccbSeachHighlightColor->colorValue()));
    return key.writeValues(values); // all of them, or none
}

void TfrmOptions::acDefaultExecute()
{
    Key key;
    if (key.open(RootKey::CurrentUser, kOptionsKey, true)) {
        // The && chain stops at the first write that fails, leaving the later values as they were.
        key.writeInteger("OpenSutta", 1) && key.writeInteger("PopupActive", 1) && key.writeInteger("PopupTime", 30)
            && key.writeString("FontName", "Segoe UI") && key.writeInteger("BgColor", qint32(kWindowColor))
            && key.writeInteger("SeachHighlightColor", qint32(kYellow));
    }
    // Runs even when the key could not be opened, so the controls then show whatever the key still
    // holds.
    LoadOptions();
}

void TfrmOptions::acOKExecute()
{
    SaveOptions();
    // The same conditions as SaveOptions, so the in-memory values and the key stay in step;
    // vFontName is left alone when no listed font is chosen.
    if (const QString font = ChosenFont(); !font.isEmpty())
        vFontName = font;
    if (TfrmTevakaDM *dm = frmTevakaDM) {
        if (ccbBgColor->list()->currentIndex() >= 0)
            dm->vBgColor = ccbBgColor->colorValue();
        if (ccbSeachHighlightColor->list()->currentIndex() >= 0)
            dm->vHighlightColor = ccbSeachHighlightColor->colorValue();
        if (cbOpenSutta->currentIndex() >= 0)
            dm->vOpenSutta = cbOpenSutta->currentIndex() + 1;
        dm->vPopupTime = sePopupTime->value();
        dm->vPopupActive = cbPopupActive->isChecked();
    }
    accept();
}

void TfrmOptions::cbStartWinFocusChanged()
{
    // Called for both focus in and focus out, so the same state may be written more than once.
    WriteStartWin(cbStartWin->isChecked());
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbStartWin && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        cbStartWinFocusChanged();
    // The event is only observed; passing on the base class result lets it reach the check box as
    // usual.
    return QDialog::eventFilter(watched, event);
}
