#include "platform/CellGrid.h"

#include <QMouseEvent>

TCellGrid::TCellGrid(QWidget* parent) : QTableWidget(parent) {}

QModelIndex TCellGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows == 0 || m_fixedCols >= cols)
        return {};
    if (action == MoveNext || action == MovePrevious) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) // the grid takes the focus without a current cell: its first cell
            return model()->index(0, m_fixedCols);
        int row = current.row();
        int col = current.column();
        if (action == MoveNext) {
            if (++col >= cols) {
                col = m_fixedCols;
                ++row;
            }
        } else if (--col < m_fixedCols) {
            col = cols - 1;
            --row;
        }
        // Past either end the key leaves the grid.
        return row >= 0 && row < rows ? model()->index(row, col) : QModelIndex();
    }
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (next.isValid() && next.column() < m_fixedCols)
        return model()->index(next.row(), m_fixedCols);
    return next;
}

// Tab or Shift+Tab in a cell editor: the editor's text is committed already. Past the grid's ends the
// editor closes and the focus goes on to the next (previous) control, as from a cell without an editor.
void TCellGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) &&
        !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(next);
        return;
    }
    QTableWidget::closeEditor(editor, hint);
}

// A click on a fixed cell gives the grid the focus and leaves the current cell where it is.
void TCellGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() < m_fixedCols) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}
