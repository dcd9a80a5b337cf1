/*
 * Draws the rows of the sutta tree: each row is 23 pixels high, the selected row is bold, rows
 * whose HasOtherRole is 1 take maroon text adjusted for contrast, and the favourite column shows
 * only a centred 16x16 icon.
 */
#include "reading/SuttaTreeDelegate.h"
#include "reading/SuttaTreeModel.h"
#include "common/Contrast.h"

QSize TSuttaTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The base hint's width is kept; only the height is fixed.
    s.setHeight(23);
    return s;
}

void TSuttaTreeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected)
        option->font.setBold(true);
    if (index.data(TSuttaTreeModel::HasOtherRole).toInt() == 1) {
        // Maroon, or the nearest colour that still reads on the skin's row and selection colours.
        const QColor maroon(128, 0, 0);
        const QPalette &p = option->palette;
        option->palette.setColor(QPalette::Text, Contrast::Readable(maroon, p.color(QPalette::Base)));
        option->palette.setColor(QPalette::HighlightedText, Contrast::Readable(maroon, p.color(QPalette::Highlight)));
    }
    if (index.column() == TSuttaTreeModel::colFAV_SUTTA) {
        option->decorationAlignment = Qt::AlignCenter;
        option->decorationSize = QSize(16, 16);
        // Without this flag no text is drawn in this column, so only the icon shows.
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
}
