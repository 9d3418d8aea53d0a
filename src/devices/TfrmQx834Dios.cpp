#include "devices/TfrmQx834Dios.h"

#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include "devices/DialogPlacement.h"
#include "platform/FormLook.h"
#include "platform/Platform.h"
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

TfrmQx834Dios::TfrmQx834Dios(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmQx834Dios>()) {
    platform::UseFormFont(this);
    ui->setupUi(this);
    platform::SetGlyph(ui->BitBtn1, QStyle::SP_DialogOkButton);
    platform::SetGlyph(ui->BitBtn2, QStyle::SP_DialogCancelButton);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    // Only the user's own choice couples the lists: an index set by code raises no `activated`.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ui->ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    frmQx834Dios = this;
}

TfrmQx834Dios::~TfrmQx834Dios() {
    if (frmQx834Dios == this)
        frmQx834Dios = nullptr;
}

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

void TfrmQx834Dios::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnMainWindow(this);
        FormShow();
    }
    QDialog::showEvent(event);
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
