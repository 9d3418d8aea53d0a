// The report lists (rows of cells under a header): their column widths (every column wide enough for the
// longest text it can show, the last column taking the rest of the list's width, no sideways scrolling)
// and their grid lines.
#pragma once

#include <QStringList>

class QTreeView;
class QTreeWidget;

namespace platform {

// The width a cell of `list` needs to show `text` whole, with the state image in front when `withImage`.
int CellWidth(const QTreeWidget* list, const QString& text, bool withImage = false);

// Sizes the columns of a report list. Column c becomes just wide enough for its header and for each text
// of widest[c] (the longest texts it can show; column 0 with the state image when `imageInFirstColumn`);
// the last column takes the rest of the list's width, less the room of a vertical scroll bar, so that
// it keeps that width when the rows outgrow the list. The list never scrolls sideways. Returns false
// when the columns need more than the list's width.
bool FitColumns(QTreeWidget* list, const QList<QStringList>& widest, bool imageInFirstColumn = false);

// The row of the first selected item of `list`, -1 with none selected.
int SelectedRow(const QTreeWidget* list);

// Draws grid lines between the cells of a list; the rows, the selected one included, keep the look
// the style gives them.
void ShowGridLines(QTreeView* list);

} // namespace platform
