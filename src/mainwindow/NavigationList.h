// The main window's navigation list: categories and their items, chosen with the mouse or the arrow keys.
#pragma once

#include <QItemSelectionModel>
#include <QTreeWidget>

// The list has no type-ahead search. Its item captions begin with blanks, so Space (and a letter that
// starts a category's caption) would step the list to another row, and with it to another page, without
// the user choosing one.
//
// Folding the category of the current row makes the category the current row, so that the arrow keys go
// on from where the user is. The page on view stays, and so does its item's selection, shown again when
// the category is unfolded.
class TNavigationList : public QTreeWidget {
public:
    explicit TNavigationList(QWidget* parent = nullptr) : QTreeWidget(parent) {
        connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* category) {
            for (QTreeWidgetItem* row = currentItem(); row != nullptr; row = row->parent()) {
                if (row->parent() == category) {
                    selectionModel()->setCurrentIndex(indexFromItem(category), QItemSelectionModel::NoUpdate);
                    return;
                }
            }
        });
    }

    void keyboardSearch(const QString&) override {}
};
