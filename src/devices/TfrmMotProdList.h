// The motion board catalogue: a double click on a model, or Enter or Space on it, appends it to the motion
// device map.
#pragma once

#include "platform/FormDialog.h"

namespace Ui {
class TfrmMotProdList;
}

class TfrmMotProdList : public TFormDialog<Ui::TfrmMotProdList> {
    Q_OBJECT

public:
    explicit TfrmMotProdList(QWidget* parent = nullptr);
    ~TfrmMotProdList() override;

    // Adds the board of the selected row (no selection: the variable board, through its count dialog).
    void ListView1DblClick();

private:
    void FormCreate();
};

extern TfrmMotProdList* frmMotProdList;
