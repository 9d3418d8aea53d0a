// Asks how many axes of the variable VARN-QX834 board the motion map takes: 4, 6 or 8.
#pragma once

#include "platform/FormDialog.h"

class QComboBox;

namespace Ui {
class TfrmQx834Axes;
}

class TfrmQx834Axes : public TFormDialog<Ui::TfrmQx834Axes> {
    Q_OBJECT

public:
    explicit TfrmQx834Axes(QWidget* parent = nullptr);
    ~TfrmQx834Axes() override;

    QComboBox* ComboBox1() const;
    // The axis count of the chosen item: 8, 6, or 4 for anything else.
    int AxisCount() const;

    // Esc and the close button answer Cancel (2), like the Cancel button.
    void reject() override;

protected:
    void FormShow() override;
};

extern TfrmQx834Axes* frmQx834Axes;
