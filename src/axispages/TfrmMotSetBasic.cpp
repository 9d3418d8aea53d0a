/*
 * Shows and edits the basic settings of the selected axis record: output mode, units, feedback
 * input, in/out ratio and the INP, ALM and EL signals. SetUiAll rebuilds the output-mode list and
 * enables the manual-limit boxes according to what the library reports for the selected axis. Each
 * widget handler writes its value into the record at once. The Apply buttons send single signal
 * settings to the target axes, and GenerateCode hands the global image to the sample-code writer.
 */
#include "axispages/TfrmMotSetBasic.h"

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"
#include "motionlib/QmxCodes.h"
#include "platform/QmxGuard.h"
#include "ui_TfrmMotSetBasic.h"

TfrmMotSetBasic::TfrmMotSetBasic(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetBasic>()) {
    ui->setupUi(this);
    hide();
    // The three Apply buttons share the look set by SetApplyGlyph.
    for (QPushButton* b : {ui->btnInpApply, ui->btnAlmApply, ui->btnElApply})
        SetApplyGlyph(b);

    using Page = TfrmMotSetBasic;
    // Combos use activated, which Qt sends only for a user's choice. The line edits and checkboxes
    // use textChanged and toggled, which also fire when code changes them.
    connect(ui->cmbOutMode, &QComboBox::activated, this, &Page::cmbOutModeChange);
    connect(ui->edtUnitDist, &QLineEdit::textChanged, this, &Page::edtUnitDistChange);
    connect(ui->edtUnitSpeed, &QLineEdit::textChanged, this, &Page::edtUnitSpeedChange);
    connect(ui->cmbInMode, &QComboBox::activated, this, &Page::cmbInModeChange);
    connect(ui->chkInInverse, &QCheckBox::toggled, this, &Page::chkInInverseClick);
    connect(ui->chkEncFilter, &QCheckBox::toggled, this, &Page::chkEncFilterClick);
    connect(ui->edtInOutRatio, &QLineEdit::textChanged, this, &Page::edtInOutRatioChange);
    connect(ui->chkInpEnable, &QCheckBox::toggled, this, &Page::chkInpEnableClick);
    connect(ui->cmbInpLogic, &QComboBox::activated, this, &Page::cmbInpLogicChange);
    connect(ui->cmbAlmLogic, &QComboBox::activated, this, &Page::cmbAlmLogicChange);
    connect(ui->cmbAlmMode, &QComboBox::activated, this, &Page::cmbAlmModeChange);
    connect(ui->cmbElLogic, &QComboBox::activated, this, &Page::cmbElLogicChange);
    connect(ui->cmbElMode, &QComboBox::activated, this, &Page::cmbElModeChange);
    connect(ui->chkElnOff, &QCheckBox::toggled, this, &Page::On_chkElnOffClick);
    connect(ui->chkElpOff, &QCheckBox::toggled, this, &Page::On_chkElpOffClick);
    connect(ui->btnInpApply, &QPushButton::clicked, this, &Page::btnInpApplyClick);
    connect(ui->btnAlmApply, &QPushButton::clicked, this, &Page::btnAlmApplyClick);
    connect(ui->btnElApply, &QPushButton::clicked, this, &Page::btnElApplyClick);
}

TfrmMotSetBasic::~TfrmMotSetBasic() = default;

// present starts at 0, so a call that leaves it unwritten counts as absent. With statusCounts the
// call must also return 0: present 1 with a nonzero status gives false, while without statusCounts
// the same answer gives true.
bool TfrmMotSetBasic::HasCapability(int axis, AxisCapability capability, bool statusCounts) {
    // Without the library nothing can be asked: the page then offers everything and rewrites nothing,
    // so that no stored setting is changed on a guess.
    if (g_hQmxDll == nullptr || qmxAdvGetAxisCapability == nullptr)
        return true;
    int present = 0;
    const int status = qmxAdvGetAxisCapability(axis, QmxCode(capability), &present);
    return present != 0 && (!statusCounts || status == 0);
}

void TfrmMotSetBasic::SetUiAll() {
    TZelAxisData* rec = SelectedRecord();
    if (!rec)
        return;
    // Capabilities are asked for the selected axis number, the same axis whose record is shown.
    const int a = frmMain->GetAxisSel();
    Updating updating(this);

    // The list is rebuilt on each refresh because entries 6 and 7 depend on the axis. Ten entries
    // are always added in mode order, so a combo index equals the mode.
    ui->cmbOutMode->clear();
    ui->cmbOutMode->addItems({QStringLiteral("0: Pulse & Dir 1"), QStringLiteral("1: Pulse & Dir 2"),
                              QStringLiteral("2: Pulse & Dir 3"), QStringLiteral("3: Pulse & Dir 4"),
                              QStringLiteral("4: CW & CCW 1"), QStringLiteral("5: CW & CCW 2")});
    if (HasCapability(a, AxisCapability::OutModes6And7, true)) {
        ui->cmbOutMode->addItems({QStringLiteral("6: CCW & CW 1"), QStringLiteral("7: CCW & CW 2")});
    } else {
        ui->cmbOutMode->addItems({QStringLiteral("6: Unsupported"), QStringLiteral("7: Unsupported")});
        // The axis cannot produce modes 6 and 7: the mirrored modes 4 and 5 take their place. This is a
        // correction of the document, not an edit, so Save is left as it is.
        const uint32_t mode = GetBits(rec->OutMode, 0, 4);
        // Example: a stored 7 becomes 5 and a stored 6 becomes 4. Other bits of OutMode and other
        // modes are left alone.
        if (mode == 6 || mode == 7)
            SetBits(rec->OutMode, 0, 4, mode - 2);
    }
    ui->cmbOutMode->addItems({QStringLiteral("8: A/B Phase 1"), QStringLiteral("9: A/B Phase 2")});
    // Shown after the correction, so the combo never selects an Unsupported entry.
    ShowItem(ui->cmbOutMode, GetBits(rec->OutMode, 0, 4));

    ShowReal(ui->edtUnitDist, rec->UnitDist);
    ShowReal(ui->edtUnitSpeed, rec->UnitSpeed);
    ShowItem(ui->cmbInMode, GetBits(rec->InWord, inword::InMode, 4));
    // Either of the two inverse bits checks the box.
    ShowChecked(ui->chkInInverse, GetBits(rec->InWord, inword::InInverse, 2) != 0);
    ShowChecked(ui->chkEncFilter, GetBits(rec->InWord, inword::EncFilter, 1) != 0);
    ShowReal(ui->edtInOutRatio, rec->InOutRatio);

    ShowChecked(ui->chkInpEnable, GetBits(rec->MioFlags, mio::InpEnable, 1) != 0);
    ShowItem(ui->cmbInpLogic, GetBits(rec->MioFlags, mio::InpLogic, 1));
    ShowItem(ui->cmbAlmLogic, GetBits(rec->MioFlags, mio::AlmLogic, 1));
    ShowItem(ui->cmbAlmMode, GetBits(rec->MioFlags, mio::AlmMode, 1));
    ShowItem(ui->cmbElLogic, GetBits(rec->MioFlags, mio::ElLogic, 1));
    ShowItem(ui->cmbElMode, GetBits(rec->MioFlags, mio::ElMode, 1));

    // Here only the returned flag counts, not the call status.
    const bool manEl = HasCapability(a, AxisCapability::ManExtLimit, false);
    // Disabled boxes still show the stored values set below.
    ui->grpManEL->setEnabled(manEl);
    ui->chkElnOff->setEnabled(manEl);
    ui->chkElpOff->setEnabled(manEl);
    ShowChecked(ui->chkElnOff, GetBits(rec->ExtFlags, ext::ElnOff, 2) != 0);
    ShowChecked(ui->chkElpOff, GetBits(rec->ExtFlags, ext::ElpOff, 2) != 0);
}

void TfrmMotSetBasic::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::BasicIo, axis);
}

void TfrmMotSetBasic::cmbOutModeChange() {
    // Four bits hold modes 0 to 9.
    BitsChange(ui->cmbOutMode, &TZelAxisData::OutMode, 0, 4);
}

void TfrmMotSetBasic::edtUnitDistChange() {
    RealChange(ui->edtUnitDist, &TZelAxisData::UnitDist);
}

void TfrmMotSetBasic::edtUnitSpeedChange() {
    RealChange(ui->edtUnitSpeed, &TZelAxisData::UnitSpeed);
}

void TfrmMotSetBasic::cmbInModeChange() {
    BitsChange(ui->cmbInMode, &TZelAxisData::InWord, inword::InMode, 4);
}

void TfrmMotSetBasic::chkInInverseClick() {
    // Two bits are read; a click writes the low one and clears the high one.
    BitsChange(ui->chkInInverse, &TZelAxisData::InWord, inword::InInverse, 2);
}

void TfrmMotSetBasic::chkEncFilterClick() {
    BitsChange(ui->chkEncFilter, &TZelAxisData::InWord, inword::EncFilter);
}

void TfrmMotSetBasic::edtInOutRatioChange() {
    RealChange(ui->edtInOutRatio, &TZelAxisData::InOutRatio);
}

void TfrmMotSetBasic::chkInpEnableClick() {
    BitsChange(ui->chkInpEnable, &TZelAxisData::MioFlags, mio::InpEnable);
}

void TfrmMotSetBasic::cmbInpLogicChange() {
    BitsChange(ui->cmbInpLogic, &TZelAxisData::MioFlags, mio::InpLogic);
}

void TfrmMotSetBasic::cmbAlmLogicChange() {
    BitsChange(ui->cmbAlmLogic, &TZelAxisData::MioFlags, mio::AlmLogic);
}

void TfrmMotSetBasic::cmbAlmModeChange() {
    BitsChange(ui->cmbAlmMode, &TZelAxisData::MioFlags, mio::AlmMode);
}

void TfrmMotSetBasic::cmbElLogicChange() {
    BitsChange(ui->cmbElLogic, &TZelAxisData::MioFlags, mio::ElLogic);
}

void TfrmMotSetBasic::cmbElModeChange() {
    BitsChange(ui->cmbElMode, &TZelAxisData::MioFlags, mio::ElMode);
}

void TfrmMotSetBasic::On_chkElnOffClick() {
    // Writes the two-bit ElnOff field from the box; SetUiAll reads it as on when either bit is
    // set.
    BitsChange(ui->chkElnOff, &TZelAxisData::ExtFlags, ext::ElnOff, 2);
}

void TfrmMotSetBasic::On_chkElpOffClick() {
    BitsChange(ui->chkElpOff, &TZelAxisData::ExtFlags, ext::ElpOff, 2);
}

void TfrmMotSetBasic::btnInpApplyClick() {
    // Only the INP logic is sent; the enable flag is not.
    ApplyMioProperty(ui->cmbInpLogic, MioProperty::InpLogic);
}

void TfrmMotSetBasic::btnAlmApplyClick() {
    ApplyMioProperty(ui->cmbAlmLogic, MioProperty::AlmLogic);
}

void TfrmMotSetBasic::btnElApplyClick() {
    // Goes on only when RequireQmx returns true for the four entry points used below.
    if (!platform::RequireQmx(this, qmxCfgSetMioProperty, qmxAdvGetAxisCapability, qmxCfgSetManExtLimit,
                              qmxErrShowLast))
        return;
    // Read once, so every target gets the same logic.
    const int logic = ui->cmbElLogic->currentIndex();
    ApplyToTargets([&](int axis) {
        if (const int status = qmxCfgSetMioProperty(axis, QmxCode(MioProperty::ElLogic), logic))
            return status;
        // Only the returned flag tells whether the axis can switch a limit always off.
        int present = 0;
        qmxAdvGetAxisCapability(axis, QmxCode(AxisCapability::ManExtLimit), &present);
        // An axis without the manual limit gets only the logic and counts as a success.
        if (present == 0)
            return 0;
        // The boxes as they stand on the page, read at each call.
        if (const int status = qmxCfgSetManExtLimit(axis, QmxCode(ExtLimitEnd::Minus),
                                                    ui->chkElnOff->isChecked() ? 1 : 0, 0))
            return status;
        // The plus end is set only if the minus end returned 0.
        return qmxCfgSetManExtLimit(axis, QmxCode(ExtLimitEnd::Plus), ui->chkElpOff->isChecked() ? 1 : 0, 0);
    });
}
