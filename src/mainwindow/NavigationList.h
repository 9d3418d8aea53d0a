// The main window's navigation list: categories and their items, chosen with the mouse or the arrow keys.
#pragma once

#include <QTreeWidget>

// The list has no type-ahead search. Its item captions begin with blanks, so Space (and a letter that
// starts a category's caption) would step the list to another row, and with it to another page, without
// the user choosing one.
class TNavigationList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString&) override {}
};
