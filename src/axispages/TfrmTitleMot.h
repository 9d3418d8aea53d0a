// The axis title page: one grid row per defined axis with its name, distance unit and speed unit. The
// grid holds the user's edits until the page is hidden or the document is saved (GetUiAll).
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmTitleMot;
}

class TfrmTitleMot : public QWidget {
    Q_OBJECT

public:
    explicit TfrmTitleMot(QWidget* owner);
    ~TfrmTitleMot() override;

    // Document to grid.
    void SetUiAll();
    // Grid to document, for the axes the grid shows; does not mark the document modified.
    void GetUiAll();

    // The grid's edit-text event, raised at every keystroke in a cell (aRow counts the header row as 0).
    void gridTitleListSetEditText(int aCol, int aRow, const QString& value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormHide();

    std::unique_ptr<Ui::TfrmTitleMot> ui;
    // Axes that the grid's rows stand for since its last refresh.
    int m_nShownAxes = 0;
};
