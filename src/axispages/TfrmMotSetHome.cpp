/*
 * Ties the home page's controls to the selected axis's record. SetUiAll copies the record's home
 * fields and three one-bit flags of MioFlags into the controls. Each change handler writes one
 * control back through the page base's ListChange, BitsChange, IntChange or RealChange. The ORG
 * and EZ Apply buttons hand their combo's logic to ApplyMioProperty, and sample code comes from
 * the shared Home code section.
 */
#include "axispages/TfrmMotSetHome.h"

#include "axispages/SampleCodeWriter.h"
#include "motionlib/QmxCodes.h"
#include "ui_TfrmMotSetHome.h"

TfrmMotSetHome::TfrmMotSetHome(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetHome>()) {
    ui->setupUi(this);
    hide();
    for (QPushButton* b : {ui->btnOrgApply, ui->btnEzApply})
        SetApplyGlyph(b);

    using Page = TfrmMotSetHome;
    // The combo boxes use activated, which Qt emits only when the user picks an item. The line
    // edits use textChanged and the check box uses toggled, and both of these also fire when
    // SetUiAll sets the controls.
    connect(ui->cmbMode, &QComboBox::activated, this, &Page::cmbModeChange);
    connect(ui->cmbHPCM, &QComboBox::activated, this, &Page::cmbHPCMChange);
    connect(ui->cmbOrgLogic, &QComboBox::activated, this, &Page::cmbOrgLogicChange);
    connect(ui->cmbEzLogic, &QComboBox::activated, this, &Page::cmbEzLogicChange);
    connect(ui->edtEzCount, &QLineEdit::textChanged, this, &Page::edtEzCountChange);
    connect(ui->edtEscDist, &QLineEdit::textChanged, this, &Page::edtEscDistChange);
    connect(ui->edtOffset, &QLineEdit::textChanged, this, &Page::edtOffsetChange);
    connect(ui->chkErcOut, &QCheckBox::toggled, this, &Page::chkErcOutClick);
    connect(ui->cmbVMode, &QComboBox::activated, this, &Page::cmbVModeChange);
    connect(ui->edtVel, &QLineEdit::textChanged, this, &Page::edtVelChange);
    connect(ui->edtAcc, &QLineEdit::textChanged, this, &Page::edtAccChange);
    connect(ui->edtDec, &QLineEdit::textChanged, this, &Page::edtDecChange);
    connect(ui->edtRevVel, &QLineEdit::textChanged, this, &Page::edtRevVelChange);
    connect(ui->btnOrgApply, &QPushButton::clicked, this, &Page::btnOrgApplyClick);
    connect(ui->btnEzApply, &QPushButton::clicked, this, &Page::btnEzApplyClick);
}

TfrmMotSetHome::~TfrmMotSetHome() = default;

void TfrmMotSetHome::SetUiAll() {
    const TZelAxisData* rec = SelectedRecord();
    // With no selected axis record, the controls keep what they showed.
    if (!rec)
        return;
    // The Updating guard spans every Show call, so the textChanged and toggled signals those calls
    // raise all happen inside it.
    Updating updating(this);
    ShowItem(ui->cmbMode, rec->HomeMode);
    ShowItem(ui->cmbHPCM, rec->HomePosClrMode);
    // OrgLogic, EzLogic and ErcOut are single bits of MioFlags. The bit's value, 0 or 1, picks
    // combo item 0 or 1 or sets the check state, and the matching handlers pass the same bit
    // position to BitsChange.
    ShowItem(ui->cmbOrgLogic, GetBits(rec->MioFlags, mio::OrgLogic, 1));
    ShowItem(ui->cmbEzLogic, GetBits(rec->MioFlags, mio::EzLogic, 1));
    ShowInt(ui->edtEzCount, rec->EzCount);
    ShowReal(ui->edtEscDist, rec->EscDist);
    ShowReal(ui->edtOffset, rec->HomeOffset);
    ShowChecked(ui->chkErcOut, GetBits(rec->MioFlags, mio::ErcOut, 1) != 0);
    ShowItem(ui->cmbVMode, rec->HomeVMode);
    ShowReal(ui->edtVel, rec->HomeVel);
    ShowReal(ui->edtAcc, rec->HomeAcc);
    ShowReal(ui->edtDec, rec->HomeDec);
    ShowReal(ui->edtRevVel, rec->HomeRevVel);
    ShowSpeedUnit(ui->lblUnit1, *rec, false);
    ShowSpeedUnit(ui->lblUnit4, *rec, false);
    ShowSpeedUnit(ui->lblUnit2, *rec, true);
    ShowSpeedUnit(ui->lblUnit3, *rec, true);
}

void TfrmMotSetHome::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Home, axis);
}

void TfrmMotSetHome::cmbModeChange() {
    // The combo's item index is stored as the mode value itself, so the list's item order must
    // follow the mode numbering; the same holds for HomePosClrMode and HomeVMode.
    ListChange([this](TZelAxisData& r) { r.HomeMode = ui->cmbMode->currentIndex(); });
}

void TfrmMotSetHome::cmbHPCMChange() {
    ListChange([this](TZelAxisData& r) { r.HomePosClrMode = ui->cmbHPCM->currentIndex(); });
}

void TfrmMotSetHome::cmbOrgLogicChange() {
    BitsChange(ui->cmbOrgLogic, &TZelAxisData::MioFlags, mio::OrgLogic);
}

void TfrmMotSetHome::cmbEzLogicChange() {
    BitsChange(ui->cmbEzLogic, &TZelAxisData::MioFlags, mio::EzLogic);
}

void TfrmMotSetHome::edtEzCountChange() {
    IntChange(ui->edtEzCount, &TZelAxisData::EzCount);
}

void TfrmMotSetHome::edtEscDistChange() {
    RealChange(ui->edtEscDist, &TZelAxisData::EscDist);
}

void TfrmMotSetHome::edtOffsetChange() {
    RealChange(ui->edtOffset, &TZelAxisData::HomeOffset);
}

void TfrmMotSetHome::chkErcOutClick() {
    BitsChange(ui->chkErcOut, &TZelAxisData::MioFlags, mio::ErcOut);
}

void TfrmMotSetHome::cmbVModeChange() {
    ListChange([this](TZelAxisData& r) { r.HomeVMode = ui->cmbVMode->currentIndex(); });
}

void TfrmMotSetHome::edtVelChange() {
    RealChange(ui->edtVel, &TZelAxisData::HomeVel);
}

void TfrmMotSetHome::edtAccChange() {
    RealChange(ui->edtAcc, &TZelAxisData::HomeAcc);
}

void TfrmMotSetHome::edtDecChange() {
    RealChange(ui->edtDec, &TZelAxisData::HomeDec);
}

void TfrmMotSetHome::edtRevVelChange() {
    RealChange(ui->edtRevVel, &TZelAxisData::HomeRevVel);
}

// Instead of editing one record field, the Apply buttons pass the logic combo and its matching
// MioProperty to ApplyMioProperty.
void TfrmMotSetHome::btnOrgApplyClick() {
    ApplyMioProperty(ui->cmbOrgLogic, MioProperty::OrgLogic);
}

void TfrmMotSetHome::btnEzApplyClick() {
    ApplyMioProperty(ui->cmbEzLogic, MioProperty::EzLogic);
}
