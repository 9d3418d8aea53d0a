// The digital-I/O board catalogue: a double click on a model, or Enter or Space on it, appends it to the
// digital-I/O device map.
#pragma once

#include "platform/FormDialog.h"

namespace Ui {
class TfrmDioProdList;
}

class TfrmDioProdList : public TFormDialog<Ui::TfrmDioProdList> {
    Q_OBJECT

public:
    explicit TfrmDioProdList(QWidget* parent = nullptr);
    ~TfrmDioProdList() override;

    // Adds the board of the selected row (no selection: the variable board, through its count dialog).
    void ListView1DblClick();

private:
    void FormCreate();
};

extern TfrmDioProdList* frmDioProdList;
