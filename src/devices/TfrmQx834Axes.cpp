#include "devices/TfrmQx834Axes.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>

#include "ui_TfrmQx834Axes.h"

TfrmQx834Axes* frmQx834Axes = nullptr;

TfrmQx834Axes::TfrmQx834Axes(QWidget* parent) : TFormDialog(parent) {
    SetAnswerButton(ui->BitBtn1, QStyle::SP_DialogOkButton, 1);
    SetAnswerButton(ui->BitBtn2, QStyle::SP_DialogCancelButton, 2);
    HoldIn(frmQx834Axes, this);
}

TfrmQx834Axes::~TfrmQx834Axes() = default;

QComboBox* TfrmQx834Axes::ComboBox1() const {
    return ui->ComboBox1;
}

int TfrmQx834Axes::AxisCount() const {
    switch (ui->ComboBox1->currentIndex()) {
    case 2:
        return 8;
    case 1:
        return 6;
    default:
        return 4;
    }
}

void TfrmQx834Axes::reject() {
    done(2);
}

// Every opening starts from 4 axes.
void TfrmQx834Axes::FormShow() {
    ui->ComboBox1->setCurrentIndex(0);
    // Enter means OK at every opening, whichever button had the focus when it last closed.
    ui->ComboBox1->setFocus();
}
