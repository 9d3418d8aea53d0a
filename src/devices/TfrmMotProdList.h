// The motion board catalogue: a double click on a model appends it to the motion device map.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmMotProdList;
}

class TfrmMotProdList : public QDialog {
    Q_OBJECT

public:
    explicit TfrmMotProdList(QWidget* parent = nullptr);
    ~TfrmMotProdList() override;

    // Adds the board of the selected row (no selection: the variable board, through its count dialog).
    void ListView1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmMotProdList> ui;
};

extern TfrmMotProdList* frmMotProdList;
