/*
 * Shows and edits the advanced signal settings of the selected axis record on five panels that
 * share one place under a tab bar. SetUiAll copies the record into every widget. Each widget's
 * handler writes its value back into the record at once through BitsChange, ListChange or
 * RealChange. The Apply buttons and the ERC Test send values straight to the motion library for
 * the target axes via ApplyToTargets. GenerateCode hands the global image to the sample-code
 * writer, and FormShow places the panels and shows the first one.
 */
#include "axispages/TfrmMotSetAdv.h"

#include <QStyle>

#include "axispages/CmpPulseWidth.h"
#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"
#include "motionlib/QmxCodes.h"
#include "platform/FormLook.h"
#include "platform/Platform.h"
#include "platform/QmxGuard.h"
#include "ui_TfrmMotSetAdv.h"

namespace {
// Returns 0 or 1 as an unsigned value, so each checkbox can be shifted into its bit of the clear
// mask.
uint32_t Bit(bool on) {
    return on ? 1u : 0u;
}
} // namespace

TfrmMotSetAdv::TfrmMotSetAdv(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetAdv>()) {
    ui->setupUi(this);
    hide();
    // The captions are added in the order of Panel1 to Panel5, which PanelOfTab pairs with tab
    // indexes 0 to 4.
    for (const char* caption : {"LTC / CMP", "CLR / ERC", "DR / SD", "STA / STP", "SL/SVON"})
        ui->TabSet1->addTab(QString::fromLatin1(caption));
    // The tabs keep their natural width and full captions, with no scroll arrows and no base line
    // under them.
    ui->TabSet1->setExpanding(false);
    ui->TabSet1->setElideMode(Qt::ElideNone);
    ui->TabSet1->setUsesScrollButtons(false);
    ui->TabSet1->setDrawBase(false);
    for (QPushButton* b : {ui->btnLtcApply, ui->btnClrApply, ui->btnDrApply, ui->btnSdApply, ui->btnStaApply,
                           ui->btnSvonApply})
        SetApplyGlyph(b);
    platform::SetGlyph(ui->btnErcOutput, QStyle::SP_MediaPlay);

    using Page = TfrmMotSetAdv;
    connect(ui->TabSet1, &QTabBar::currentChanged, this, &Page::TabSet1Change);
    // Combo boxes use activated, which Qt sends only on a user's choice, not when code sets the
    // index.
    connect(ui->cmbLtcLogic, &QComboBox::activated, this, &Page::cmbLtcLogicChange);
    connect(ui->cmbLtc2Src, &QComboBox::activated, this, &Page::cmbLtc2SrcChange);
    connect(ui->cmbCmpSigType, &QComboBox::activated, this, &Page::cmbCmpSigTypeChange);
    connect(ui->cmbCmpWidth, &QComboBox::activated, this, &Page::cmbCmpWidthChange);
    connect(ui->cmbClrSigType, &QComboBox::activated, this, &Page::cmbClrSigTypeChange);
    // The four counter boxes share one handler that rebuilds the whole mask. Unlike activated,
    // toggled and textChanged also fire when code changes the widget.
    for (QCheckBox* box : {ui->chkClrCntr1, ui->chkClrCntr2, ui->chkClrCntr3, ui->chkClrCntr4})
        connect(box, &QCheckBox::toggled, this, &Page::OnClrCntrClick);
    connect(ui->cmbErcLogic, &QComboBox::activated, this, &Page::cmbErcLogicChange);
    connect(ui->cmbErcOnTime, &QComboBox::activated, this, &Page::cmbErcOnTimeChange);
    connect(ui->cmbDrLogic, &QComboBox::activated, this, &Page::cmbDrLogicChange);
    connect(ui->chkSdEnable, &QCheckBox::toggled, this, &Page::chkSdEnableClick);
    connect(ui->cmbSdLogic, &QComboBox::activated, this, &Page::cmbSdLogicChange);
    connect(ui->cmbSdMode, &QComboBox::activated, this, &Page::cmbSdModeChange);
    connect(ui->cmbSdLatch, &QComboBox::activated, this, &Page::cmbSdLatchChange);
    connect(ui->cmbStaMode, &QComboBox::activated, this, &Page::cmbStaModeChange);
    connect(ui->cmbStaSigType, &QComboBox::activated, this, &Page::cmbStaSigTypeChange);
    connect(ui->cmbStpMode, &QComboBox::activated, this, &Page::cmbStpModeChange);
    connect(ui->chkSlEnable, &QCheckBox::toggled, this, &Page::chkSlEnableClick);
    // textChanged fires on every keystroke, so each limit is written to the record while it is
    // typed.
    connect(ui->edtSlNegVal, &QLineEdit::textChanged, this, &Page::edtSlNegValChange);
    connect(ui->edtSlPosVal, &QLineEdit::textChanged, this, &Page::edtSlPosValChange);
    connect(ui->cmbSvonLogic, &QComboBox::activated, this, &Page::cmbSvonLogicChange);
    connect(ui->chkPlsrFilter, &QCheckBox::toggled, this, &Page::chkPlsrFilterClick);
    // Each Apply button sends only one setting of its tab, not everything on the tab.
    connect(ui->btnLtcApply, &QPushButton::clicked, this, &Page::btnLtcApplyClick);
    connect(ui->btnClrApply, &QPushButton::clicked, this, &Page::btnClrApplyClick);
    connect(ui->btnDrApply, &QPushButton::clicked, this, &Page::btnDrApplyClick);
    connect(ui->btnSdApply, &QPushButton::clicked, this, &Page::btnSdApplyClick);
    connect(ui->btnStaApply, &QPushButton::clicked, this, &Page::btnStaApplyClick);
    connect(ui->btnSvonApply, &QPushButton::clicked, this, &Page::btnSvonApplyClick);
    connect(ui->btnErcOutput, &QPushButton::clicked, this, &Page::btnErcOutputClick);
}

TfrmMotSetAdv::~TfrmMotSetAdv() = default;

// Returns nullptr for any index outside 0 to 4, including the -1 that QTabBar reports when it has
// no current tab.
QFrame* TfrmMotSetAdv::PanelOfTab(int tab) const {
    QFrame* panels[] = {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4, ui->Panel5};
    return tab >= 0 && tab < 5 ? panels[tab] : nullptr;
}

void TfrmMotSetAdv::FormShow() {
    // Placement runs only on the first show, and PlaceInShape1 runs before the tab bar's geometry
    // is read below.
    if (!m_bShown) {
        PlaceInShape1();
        // All five panels share one place under the tab bar; the first tab's is on view.
        const QRect tabs = ui->TabSet1->geometry();
        // Each panel goes 2 pixels below the tab bar's bottom edge. For example, a tab bar at y 10
        // with height 24 puts every panel at y 36.
        for (int tab = 0; tab < 5; ++tab)
            PanelOfTab(tab)->move(tabs.left(), tabs.top() + tabs.height() + 2);
        {
            // Signals are blocked so setCurrentIndex does not call TabSet1Change. The direct call
            // that follows also covers the case where index 0 was already current and Qt would
            // send no signal.
            const QSignalBlocker quiet(ui->TabSet1);
            ui->TabSet1->setCurrentIndex(0);
        }
        TabSet1Change(0);
    }
    // SetUiAll runs on every show, so the widgets reflect the record selected at that moment.
    m_bShown = true;
    SetUiAll();
}

void TfrmMotSetAdv::TabSet1Change(int NewTab) {
    // All panels are hidden first, so exactly one is on view after a valid tab and none after -1.
    for (int tab = 0; tab < 5; ++tab)
        PanelOfTab(tab)->hide();
    if (QFrame* panel = PanelOfTab(NewTab))
        panel->show();
}

void TfrmMotSetAdv::SetUiAll() {
    // When no record is selected, the widgets are left as they are.
    TZelAxisData* rec = SelectedRecord();
    if (!rec)
        return;
    Updating updating(this);
    // Every one-bit signal below is read from this single copy of MioFlags.
    const uint32_t mio = rec->MioFlags;
    ShowItem(ui->cmbLtcLogic, GetBits(mio, mio::LtcLogic, 1));
    ShowItem(ui->cmbLtc2Src, GetBits(mio, mio::Ltc2Src, 1));
    ShowItem(ui->cmbCmpSigType, GetBits(mio, mio::CmpLogic, 1));
    // The stored width is not a combo index: CmpPwidth2ComboIdx maps it here, and
    // ComboIdx2CmpPwidth in cmbCmpWidthChange maps it back.
    ShowItem(ui->cmbCmpWidth, CmpPwidth2ComboIdx(rec->CmpPwidth));
    ShowItem(ui->cmbClrSigType, rec->ClrSigType);
    // Bits 0 to 3 of the mask map to boxes 1 to 4. A mask of 5 checks boxes 1 and 3, and higher
    // bits are not shown.
    ShowChecked(ui->chkClrCntr1, (rec->ClrCntr & 1) != 0);
    ShowChecked(ui->chkClrCntr2, (rec->ClrCntr & 2) != 0);
    ShowChecked(ui->chkClrCntr3, (rec->ClrCntr & 4) != 0);
    ShowChecked(ui->chkClrCntr4, (rec->ClrCntr & 8) != 0);
    ShowItem(ui->cmbErcLogic, GetBits(mio, mio::ErcLogic, 1));
    ShowItem(ui->cmbErcOnTime, rec->ErcOnTime);
    ShowItem(ui->cmbDrLogic, GetBits(mio, mio::DrLogic, 1));
    ShowChecked(ui->chkSdEnable, GetBits(mio, mio::SdEnable, 1) != 0);
    ShowItem(ui->cmbSdLogic, GetBits(mio, mio::SdLogic, 1));
    ShowItem(ui->cmbSdMode, GetBits(mio, mio::SdMode, 1));
    ShowItem(ui->cmbSdLatch, GetBits(mio, mio::SdLatch, 1));
    ShowItem(ui->cmbStaMode, GetBits(mio, mio::StaMode, 1));
    ShowItem(ui->cmbStaSigType, GetBits(mio, mio::StaSigType, 1));
    // STP mode is the only two-bit field on the page, with values 0 to 3.
    ShowItem(ui->cmbStpMode, GetBits(mio, mio::StpMode, 2));
    ShowChecked(ui->chkSlEnable, rec->SlEnable != 0);
    ShowReal(ui->edtSlNegVal, rec->SlNegVal);
    ShowReal(ui->edtSlPosVal, rec->SlPosVal);
    ShowItem(ui->cmbSvonLogic, GetBits(mio, mio::SvonLogic, 1));
    ShowChecked(ui->chkPlsrFilter, GetBits(rec->ExtFlags, ext::PlsrFilter, 1) != 0);
}

// Writes from the global image g_ZelBuffer for the axis given, not from the selected record, so
// any axis can be written.
void TfrmMotSetAdv::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::AdvancedIo, axis);
}


void TfrmMotSetAdv::cmbLtcLogicChange() {
    BitsChange(ui->cmbLtcLogic, &TZelAxisData::MioFlags, mio::LtcLogic);
}

void TfrmMotSetAdv::cmbLtc2SrcChange() {
    BitsChange(ui->cmbLtc2Src, &TZelAxisData::MioFlags, mio::Ltc2Src);
}

void TfrmMotSetAdv::cmbCmpSigTypeChange() {
    BitsChange(ui->cmbCmpSigType, &TZelAxisData::MioFlags, mio::CmpLogic);
}

void TfrmMotSetAdv::cmbCmpWidthChange() {
    // The combo index is mapped to the stored width before it is written.
    ListChange(
        [this](TZelAxisData& r) { r.CmpPwidth = ComboIdx2CmpPwidth(ui->cmbCmpWidth->currentIndex()); });
}

void TfrmMotSetAdv::cmbClrSigTypeChange() {
    // The combo index itself is stored as the signal type.
    ListChange(
        [this](TZelAxisData& r) { r.ClrSigType = static_cast<int16_t>(ui->cmbClrSigType->currentIndex()); });
}

void TfrmMotSetAdv::OnClrCntrClick() {
    // Whichever box was clicked, the whole mask is rebuilt from the four: bits 4 to 15 become 0.
    ListChange([this](TZelAxisData& r) {
        // Example: boxes 1 and 4 checked give 1 | 8 = 9.
        r.ClrCntr = static_cast<int16_t>(
            Bit(ui->chkClrCntr1->isChecked()) | Bit(ui->chkClrCntr2->isChecked()) << 1 |
            Bit(ui->chkClrCntr3->isChecked()) << 2 | Bit(ui->chkClrCntr4->isChecked()) << 3);
    });
}

void TfrmMotSetAdv::cmbErcLogicChange() {
    BitsChange(ui->cmbErcLogic, &TZelAxisData::MioFlags, mio::ErcLogic);
}

void TfrmMotSetAdv::cmbErcOnTimeChange() {
    // As with the signal type, the on-time is stored as the combo index.
    ListChange(
        [this](TZelAxisData& r) { r.ErcOnTime = static_cast<int16_t>(ui->cmbErcOnTime->currentIndex()); });
}

void TfrmMotSetAdv::cmbDrLogicChange() {
    BitsChange(ui->cmbDrLogic, &TZelAxisData::MioFlags, mio::DrLogic);
}

void TfrmMotSetAdv::chkSdEnableClick() {
    BitsChange(ui->chkSdEnable, &TZelAxisData::MioFlags, mio::SdEnable);
}

void TfrmMotSetAdv::cmbSdLogicChange() {
    BitsChange(ui->cmbSdLogic, &TZelAxisData::MioFlags, mio::SdLogic);
}

void TfrmMotSetAdv::cmbSdModeChange() {
    BitsChange(ui->cmbSdMode, &TZelAxisData::MioFlags, mio::SdMode);
}

void TfrmMotSetAdv::cmbSdLatchChange() {
    BitsChange(ui->cmbSdLatch, &TZelAxisData::MioFlags, mio::SdLatch);
}

void TfrmMotSetAdv::cmbStaModeChange() {
    BitsChange(ui->cmbStaMode, &TZelAxisData::MioFlags, mio::StaMode);
}

void TfrmMotSetAdv::cmbStaSigTypeChange() {
    BitsChange(ui->cmbStaSigType, &TZelAxisData::MioFlags, mio::StaSigType);
}

void TfrmMotSetAdv::cmbStpModeChange() {
    // Only this call passes a width, 2, so both STP bits are written.
    BitsChange(ui->cmbStpMode, &TZelAxisData::MioFlags, mio::StpMode, 2);
}

void TfrmMotSetAdv::chkSlEnableClick() {
    // A checked box always stores exactly 1, so the sample code prints TRUE for it.
    ListChange([this](TZelAxisData& r) { r.SlEnable = ui->chkSlEnable->isChecked() ? 1 : 0; });
}

void TfrmMotSetAdv::edtSlNegValChange() {
    RealChange(ui->edtSlNegVal, &TZelAxisData::SlNegVal);
}

void TfrmMotSetAdv::edtSlPosValChange() {
    RealChange(ui->edtSlPosVal, &TZelAxisData::SlPosVal);
}

void TfrmMotSetAdv::cmbSvonLogicChange() {
    BitsChange(ui->cmbSvonLogic, &TZelAxisData::MioFlags, mio::SvonLogic);
}

void TfrmMotSetAdv::chkPlsrFilterClick() {
    // The pulsar filter lives in ExtFlags, not MioFlags.
    BitsChange(ui->chkPlsrFilter, &TZelAxisData::ExtFlags, ext::PlsrFilter);
}

void TfrmMotSetAdv::btnLtcApplyClick() {
    // Only the LTC logic is sent; the LTC2 source and the CMP settings on the same tab are not.
    ApplyMioProperty(ui->cmbLtcLogic, MioProperty::LtcLogic);
}

void TfrmMotSetAdv::btnClrApplyClick() {
    // Only the CLR signal type is sent; the counter mask is not.
    ApplyMioProperty(ui->cmbClrSigType, MioProperty::ClrSigType);
}

void TfrmMotSetAdv::btnDrApplyClick() {
    ApplyMioProperty(ui->cmbDrLogic, MioProperty::DrLogic);
}

void TfrmMotSetAdv::btnSdApplyClick() {
    // Only the SD logic is sent; enable, mode and latch stay in the document.
    ApplyMioProperty(ui->cmbSdLogic, MioProperty::SdLogic);
}

void TfrmMotSetAdv::btnStaApplyClick() {
    ApplyMioProperty(ui->cmbStaSigType, MioProperty::StaSigType);
}

void TfrmMotSetAdv::btnSvonApplyClick() {
    ApplyMioProperty(ui->cmbSvonLogic, MioProperty::SvonLogic);
}

void TfrmMotSetAdv::btnErcOutputClick() {
    // Goes on only when RequireQmx returns true for the four library entry points used below.
    if (!platform::RequireQmx(this, qmxCfgSetMioProperty, qmxAdvErcReset, qmxAdvErcOut, qmxErrShowLast))
        return;
    // Both indexes are read once, before any axis, so every target gets the same values.
    const int logic = ui->cmbErcLogic->currentIndex();
    const int onTime = ui->cmbErcOnTime->currentIndex();
    // Each call only after the one before it succeeded; the first failure ends the whole test.
    ApplyToTargets([&](int axis) {
        if (const int status = qmxCfgSetMioProperty(axis, QmxCode(MioProperty::ErcLogic), logic))
            return status;
        if (const int status = qmxCfgSetMioProperty(axis, QmxCode(MioProperty::ErcOnTime), onTime))
            return status;
        // The ERC output is reset before it is switched, after its logic and on-time are in place.
        if (const int status = qmxAdvErcReset(axis))
            return status;
        return qmxAdvErcOut(axis, 0);
    });
}
