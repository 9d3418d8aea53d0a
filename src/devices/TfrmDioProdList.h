// The digital-I/O board catalogue: a double click on a model appends it to the digital-I/O device map.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDioProdList;
}

class TfrmDioProdList : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDioProdList(QWidget* parent = nullptr);
    ~TfrmDioProdList() override;

    // Adds the board of the selected row (no selection: the variable board, through its count dialog).
    void ListView1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmDioProdList> ui;
};

extern TfrmDioProdList* frmDioProdList;
