/*
 * Ties the speed page's controls to the selected axis's record. SetUiAll shows the speed mode and
 * five real values under an Updating guard, and each handler writes its control back through
 * ListChange or RealChange. Sample code comes from the shared Speed code section.
 */
#include "axispages/TfrmMotSetSpeed.h"

#include "axispages/SampleCodeWriter.h"
#include "ui_TfrmMotSetSpeed.h"

// The numeric edits of this page mark the document only once a value is about to be stored.
TfrmMotSetSpeed::TfrmMotSetSpeed(QWidget* owner)
    : TAxisPage(owner, EditMarking::WithStore), ui(std::make_unique<Ui::TfrmMotSetSpeed>()) {
    ui->setupUi(this);
    hide();

    using Page = TfrmMotSetSpeed;
    // Only the mode combo listens to activated, which fires on a user pick; the five edits'
    // textChanged also fires when SetUiAll fills them.
    connect(ui->cmbVMode, &QComboBox::activated, this, &Page::cmbVModeChange);
    connect(ui->edtMaxSpeed, &QLineEdit::textChanged, this, &Page::edtMaxSpeedChange);
    connect(ui->edtVelIni, &QLineEdit::textChanged, this, &Page::edtVelIniChange);
    connect(ui->edtVel, &QLineEdit::textChanged, this, &Page::edtVelChange);
    connect(ui->edtAcc, &QLineEdit::textChanged, this, &Page::edtAccChange);
    connect(ui->edtDec, &QLineEdit::textChanged, this, &Page::edtDecChange);
}

TfrmMotSetSpeed::~TfrmMotSetSpeed() = default;

void TfrmMotSetSpeed::SetUiAll() {
    const TZelAxisData* rec = SelectedRecord();
    // Nothing is shown or cleared when no axis record is selected.
    if (!rec)
        return;
    Updating updating(this);
    ShowItem(ui->cmbVMode, rec->VMode);
    ShowReal(ui->edtMaxSpeed, rec->MaxSpeed);
    ShowReal(ui->edtVelIni, rec->VelIni);
    ShowReal(ui->edtVel, rec->Vel);
    ShowReal(ui->edtAcc, rec->Acc);
    ShowReal(ui->edtDec, rec->Dec);
    // The maximum speed is always in pulses per second: its "PPS" stays.
    ShowSpeedUnit(ui->lblUnit1, *rec, false);
    ShowSpeedUnit(ui->lblUnit4, *rec, false);
    ShowSpeedUnit(ui->lblUnit2, *rec, true);
    ShowSpeedUnit(ui->lblUnit3, *rec, true);
}

void TfrmMotSetSpeed::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Speed, axis);
}

void TfrmMotSetSpeed::cmbVModeChange() {
    // The item index becomes VMode directly, so the combo's item order must match the speed mode
    // numbering.
    ListChange([this](TZelAxisData& r) { r.VMode = ui->cmbVMode->currentIndex(); });
}

void TfrmMotSetSpeed::edtMaxSpeedChange() {
    // Each edit maps to one record field through a member pointer, so adding an edit needs only
    // its field and a connect line.
    RealChange(ui->edtMaxSpeed, &TZelAxisData::MaxSpeed);
}

void TfrmMotSetSpeed::edtVelIniChange() {
    RealChange(ui->edtVelIni, &TZelAxisData::VelIni);
}

void TfrmMotSetSpeed::edtVelChange() {
    RealChange(ui->edtVel, &TZelAxisData::Vel);
}

void TfrmMotSetSpeed::edtAccChange() {
    RealChange(ui->edtAcc, &TZelAxisData::Acc);
}

void TfrmMotSetSpeed::edtDecChange() {
    RealChange(ui->edtDec, &TZelAxisData::Dec);
}
