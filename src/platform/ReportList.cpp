/*
 * Sizes and draws report lists built on QTreeWidget. CellWidth asks the style for the size of a
 * view item carrying the given text. FitColumns sets every column but the last to the larger of
 * the header's hint and the CellWidth of each listed text, then lets the header stretch the last
 * one. SelectedRow maps the first selected item to its top-level index, and ShowGridLines installs
 * a delegate that draws lines over each cell after the style has painted it.
 */
#include "platform/ReportList.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

namespace platform {

namespace {
// Paints each cell as the style does, then its right and bottom grid lines over it.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The pen change sits between save and restore, so the next cell, painted with the same
        // painter, starts from the state the view left.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};
} // namespace

int CellWidth(const QTreeWidget* list, const QString& text, bool withImage) {
    // Measured the way the list's items measure themselves, so the column fits what the list draws.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.widget = list;
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (withImage) {
        const int small = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(small, small);
    }
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).width();
}

bool FitColumns(QTreeWidget* list, const QList<QStringList>& widest, bool imageInFirstColumn) {
    QHeaderView* header = list->header();
    const int columns = list->columnCount();
    const auto needed = [&](int column) {
        int width = header->sectionSizeHint(column);
        if (column < widest.size())
            for (const QString& text : widest[column])
                width = std::max(width, CellWidth(list, text, column == 0 && imageInFirstColumn));
        return width;
    };
    int used = 0;
    // The last column gets no fixed width here because the stretch below sizes it; its need only
    // enters the final check.
    for (int column = 0; column + 1 < columns; ++column) {
        const int width = needed(column);
        list->setColumnWidth(column, width);
        used += width;
    }
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setStretchLastSection(true);
    // The room is the inner width less a vertical scroll bar's extent. For example, a 400-pixel
    // list with a 1-pixel frame and a 16-pixel bar gives 400 - 2 - 16 = 382.
    const int room =
        list->width() - 2 * list->frameWidth() -
        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    // A list without columns counts as fitting, and the short-circuit keeps needed(-1) from being
    // called.
    return columns == 0 || used + needed(columns - 1) <= room;
}

int SelectedRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.constFirst());
}

void ShowGridLines(QTreeView* list) {
    // The list becomes the delegate's parent, so the delegate is deleted with the list.
    list->setItemDelegate(new GridLineDelegate(list));
}

} // namespace platform
