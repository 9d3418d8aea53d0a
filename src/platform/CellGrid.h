// A grid of text cells whose leading columns are fixed: they show captions, are never edited and are
// never the current cell. The Tab key walks the other cells row by row (Shift+Tab back); past the last
// cell of the last row (before the first cell of the first row) it leaves the grid for the next
// (previous) control, also from an open cell editor.
#pragma once

#include <QTableWidget>

class TCellGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TCellGrid(QWidget* parent = nullptr);

    void SetFixedCols(int count) { m_fixedCols = count; }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_fixedCols = 0;
};
