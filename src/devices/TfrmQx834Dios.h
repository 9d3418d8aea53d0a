// Asks how many input and output channels of the variable VARN-QX834 board the digital-I/O map takes:
// 0, 32 or 64 each, never 64 of both.
#pragma once

#include "platform/FormDialog.h"

class QComboBox;

namespace Ui {
class TfrmQx834Dios;
}

class TfrmQx834Dios : public TFormDialog<Ui::TfrmQx834Dios> {
    Q_OBJECT

public:
    explicit TfrmQx834Dios(QWidget* parent = nullptr);
    ~TfrmQx834Dios() override;

    QComboBox* ComboBox1() const; // inputs
    QComboBox* ComboBox2() const; // outputs
    // The channel counts of the chosen items: 64, 32, or 0 for anything else.
    int InputCount() const;
    int OutputCount() const;

    // Esc and the close button answer Cancel (2), like the Cancel button.
    void reject() override;

protected:
    void FormShow() override;

private:
    void ComboBox1Change();
    void ComboBox2Change();
};

extern TfrmQx834Dios* frmQx834Dios;
