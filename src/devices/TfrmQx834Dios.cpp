#include "devices/TfrmQx834Dios.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>

#include "ui_TfrmQx834Dios.h"

TfrmQx834Dios* frmQx834Dios = nullptr;

namespace {

int ChannelCount(const QComboBox* list) {
    switch (list->currentIndex()) {
    case 2:
        return 64;
    case 1:
        return 32;
    default:
        return 0;
    }
}

} // namespace

TfrmQx834Dios::TfrmQx834Dios(QWidget* parent) : TFormDialog(parent) {
    SetAnswerButton(ui->BitBtn1, QStyle::SP_DialogOkButton, 1);
    SetAnswerButton(ui->BitBtn2, QStyle::SP_DialogCancelButton, 2);
    // Only the user's own choice couples the lists: an index set by code raises no `activated`.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ui->ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    HoldIn(frmQx834Dios, this);
}

TfrmQx834Dios::~TfrmQx834Dios() = default;

QComboBox* TfrmQx834Dios::ComboBox1() const {
    return ui->ComboBox1;
}
QComboBox* TfrmQx834Dios::ComboBox2() const {
    return ui->ComboBox2;
}
int TfrmQx834Dios::InputCount() const {
    return ChannelCount(ui->ComboBox1);
}
int TfrmQx834Dios::OutputCount() const {
    return ChannelCount(ui->ComboBox2);
}

void TfrmQx834Dios::reject() {
    done(2);
}

// Every opening starts from 32 inputs and 32 outputs.
void TfrmQx834Dios::FormShow() {
    ui->ComboBox1->setCurrentIndex(1);
    ui->ComboBox2->setCurrentIndex(1);
    // Enter means OK at every opening, whichever button had the focus when it last closed.
    ui->ComboBox1->setFocus();
}

// Choosing 64 of one kind sets the other kind to none, so 64 inputs with 64 outputs cannot be chosen.
void TfrmQx834Dios::ComboBox1Change() {
    if (ui->ComboBox1->currentIndex() == 2)
        ui->ComboBox2->setCurrentIndex(0);
}

void TfrmQx834Dios::ComboBox2Change() {
    if (ui->ComboBox2->currentIndex() == 2)
        ui->ComboBox1->setCurrentIndex(0);
}
