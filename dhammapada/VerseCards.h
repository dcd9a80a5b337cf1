#pragma once
#include "dhammapada/Verse.h"

#include <QList>
#include <QScrollArea>

class QMenu;
class QVBoxLayout;
class TVerseCard;

// The verses of one chapter as cards in a vertical stack: the number, the
// Pali verse centred, then the Vietnamese (right-aligned) and the English
// verse side by side. Cards are read only; a click makes a card current, and
// the context menu (set by the window) opens on the card under the mouse.
class TVerseCards : public QScrollArea
{
    Q_OBJECT
public:
    explicit TVerseCards(QWidget *parent = nullptr);

    void SetVerses(const QList<TVerse> &verses);
    int Count() const { return m_verses.size(); }
    // -1 when there is no verse.
    int CurrentIndex() const { return m_current; }
    const TVerse *CurrentVerse() const;
    void SetCurrentIndex(int index);
    QWidget *Card(int index) const;

    QMenu *ContextMenu = nullptr;

signals:
    void currentChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TVerseCard;
    void Recolour();

    QList<TVerse> m_verses;
    QList<TVerseCard *> m_cards;
    QWidget *m_stack;
    QVBoxLayout *m_layout;
    int m_current = -1;
};
