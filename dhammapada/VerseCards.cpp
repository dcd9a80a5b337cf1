/*
 * Lists verses as cards in a scroll area and keeps track of which card is current. SetVerses
 * rebuilds every card from the list, and each card knows its own index in it. Clicks and
 * context-menu requests on a card go to the owner's SetCurrentIndex. That method repaints the old
 * and new cards, scrolls the new one into view and emits currentChanged. Arrow, Home and End keys
 * move the current card. Palette changes recolour every card.
 */
#include "dhammapada/VerseCards.h"
#include "dhammapada/ReadableColor.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

// One card; paints a frame in the selection colour while it is current.
class TVerseCard : public QFrame
{
public:
    // m_index refers to the owner's verse list and holds only until the next SetVerses, which
    // deletes this card.
    TVerseCard(TVerseCards *owner, int index, const TVerse &verse, QWidget *parent)
        : QFrame(parent), m_owner(owner), m_index(index)
    {
        // The object name comes from the verse number, for example cardPhapCu12.
        setObjectName(QStringLiteral("cardPhapCu%1").arg(verse.NO_PHC));
        setAutoFillBackground(true);
        // Recolour measures contrast against this Base colour.
        setBackgroundRole(QPalette::Base);
        setMinimumWidth(400);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 8);
        layout->setSpacing(4);
        lbNo = label("lbNO_PHC", QString::number(verse.NO_PHC), Qt::AlignHCenter);
        lbPali = label("lbCONTENT_PHC_PALI", verse.CONTENT_PHC_PALI, Qt::AlignHCenter);
        lbViet = label("lbCONTENT_PHC", verse.CONTENT_PHC, Qt::AlignRight | Qt::AlignTop);
        lbEnglish = label("lbCONTENT_PHC_ENG", verse.CONTENT_PHC_ENG, Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(lbNo);
        layout->addWidget(lbPali);
        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        row->addWidget(lbViet, 1);
        row->addWidget(lbEnglish, 1);
        layout->addLayout(row);
        Recolour();
    }

    void Recolour()
    {
        const QColor background = palette().color(QPalette::Base);
        // The verse number uses the disabled text colour and the Pali the maroon. Both are fitted
        // to 4.5:1 against the card background.
        setColour(lbNo, ReadableColor(palette().color(QPalette::Disabled, QPalette::Text), background));
        setColour(lbPali, ReadableColor(kMaroon, background));
        for (QLabel *l : {lbViet, lbEnglish})
            setColour(l, palette().color(QPalette::Text));
    }

    QLabel *lbNo, *lbPali, *lbViet, *lbEnglish;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_owner->SetCurrentIndex(m_index);
        // Focus moves to the scroll area so that the arrow keys reach its keyPressEvent.
        m_owner->setFocus();
        QFrame::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The card becomes current first, so the menu acts on this card's verse. Without a
        // ContextMenu nothing pops up.
        m_owner->SetCurrentIndex(m_index);
        if (m_owner->ContextMenu)
            m_owner->ContextMenu->popup(event->globalPos());
    }
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        // Only the current card gets the frame. The rectangle is inset by 1 so the 2-pixel pen
        // stays inside the card.
        if (m_owner->CurrentIndex() != m_index)
            return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    QLabel *label(const char *name, const QString &text, Qt::Alignment alignment)
    {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(alignment);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        // Leaves the font as designed when the window's fonts are applied.
        l->setProperty("tag", -1);
        return l;
    }
    static void setColour(QLabel *l, const QColor &c) { SetTextColour(l, c); }

    TVerseCards *m_owner;
    int m_index;
};

TVerseCards::TVerseCards(QWidget *parent) : QScrollArea(parent)
{
    setObjectName("gAllPhapCu");
    setWidgetResizable(true);
    setFocusPolicy(Qt::StrongFocus);
    m_stack = new QWidget;
    m_stack->setObjectName("pnlCards");
    m_layout = new QVBoxLayout(m_stack);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(6);
    m_layout->addStretch(1);
    setWidget(m_stack);
}

void TVerseCards::SetVerses(const QList<TVerse> &verses)
{
    // The old cards are deleted before the new ones are built, so no card keeps an index into the
    // replaced list.
    for (TVerseCard *card : std::as_const(m_cards))
        delete card;
    m_cards.clear();
    m_verses = verses;
    for (int i = 0; i < m_verses.size(); ++i) {
        auto *card = new TVerseCard(this, i, m_verses[i], m_stack);
        // Inserting at i keeps the stretch last, and the stretch holds the cards at the top.
        m_layout->insertWidget(i, card);
        m_cards << card;
    }
    // Resetting to -1 first makes SetCurrentIndex(0) a real change, so currentChanged is emitted
    // for the new list.
    m_current = -1;
    SetCurrentIndex(m_verses.isEmpty() ? -1 : 0);
    // The new list is shown from its top.
    verticalScrollBar()->setValue(0);
}

const TVerse *TVerseCards::CurrentVerse() const
{
    // The result is null while no card is current.
    return m_current >= 0 && m_current < m_verses.size() ? &m_verses[m_current] : nullptr;
}

QWidget *TVerseCards::Card(int index) const { return index >= 0 && index < m_cards.size() ? m_cards[index] : nullptr; }

void TVerseCards::SetCurrentIndex(int index)
{
    // Indexes below -1 or past the last card are ignored, and so is the current index again.
    // Setting -1 while already at -1 still emits currentChanged.
    if (index < -1 || index >= m_verses.size() || (index == m_current && index >= 0))
        return;
    const int old = m_current;
    m_current = index;
    if (QWidget *c = Card(old))
        c->update();
    if (QWidget *c = Card(index)) {
        c->update();
        // Zero margins scroll just far enough for the card to be fully in view.
        ensureWidgetVisible(c, 0, 0);
    }
    emit currentChanged();
}

void TVerseCards::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Up on card 0 stays at 0, and nothing is emitted. With no current card but some cards, Up
    // selects card 0.
    case Qt::Key_Up: SetCurrentIndex(qMax(0, m_current - 1)); break;
    // Down on the last card stays put. In an empty list Down gives qMin(-1, 0) = -1.
    case Qt::Key_Down: SetCurrentIndex(qMin(Count() - 1, m_current + 1)); break;
    case Qt::Key_Home: SetCurrentIndex(Count() ? 0 : -1); break;
    case Qt::Key_End: SetCurrentIndex(Count() - 1); break;
    // Any other key, such as Page Up, goes to the scroll area and scrolls without changing the
    // current card.
    default: QScrollArea::keyPressEvent(event); return;
    }
}

void TVerseCards::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    // A new palette, as from a skin change, brings a new background, so each card's colours are
    // fitted again.
    if (event->type() == QEvent::PaletteChange)
        Recolour();
}

void TVerseCards::Recolour()
{
    for (TVerseCard *card : std::as_const(m_cards))
        card->Recolour();
}
