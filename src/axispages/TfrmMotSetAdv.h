// The advanced I/O page: the latch, position-compare, counter-clear, ERC, DR, slow-down, STA and STP
// signals, the software limits, the servo-on logic and the pulsar filter of the selected axis, spread
// over five tabs, with Apply buttons that send single signals at once and a Test of the ERC output.
#pragma once

#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetAdv;
}

class QFrame;

class TfrmMotSetAdv : public TAxisPage {
    Q_OBJECT

public:
    explicit TfrmMotSetAdv(QWidget* owner);
    ~TfrmMotSetAdv() override;

    void SetUiAll() override;
    // Every edit is in the document already: nothing to collect.
    void GetUiAll() {}
    void GenerateCode(std::FILE* file, int axis) override;

    // The tab bar reports a change of tab after it happened; every change is allowed.
    void TabSet1Change(int NewTab);

    // Change handlers.
    void cmbLtcLogicChange();
    void cmbLtc2SrcChange();
    void cmbCmpSigTypeChange();
    void cmbCmpWidthChange();
    void cmbClrSigTypeChange();
    void OnClrCntrClick();
    void cmbErcLogicChange();
    void cmbErcOnTimeChange();
    void cmbDrLogicChange();
    void chkSdEnableClick();
    void cmbSdLogicChange();
    void cmbSdModeChange();
    void cmbSdLatchChange();
    void cmbStaModeChange();
    void cmbStaSigTypeChange();
    void cmbStpModeChange();
    void chkSlEnableClick();
    void edtSlNegValChange();
    void edtSlPosValChange();
    void cmbSvonLogicChange();
    void chkPlsrFilterClick();

    // Apply and Test handlers.
    void btnLtcApplyClick();
    void btnClrApplyClick();
    void btnDrApplyClick();
    void btnSdApplyClick();
    void btnStaApplyClick();
    void btnSvonApplyClick();
    void btnErcOutputClick();

protected:
    // The page is placed, and its tabs set up, on its first show only; it refreshes on every show.
    void FormShow() override;

private:
    QFrame* PanelOfTab(int tab) const;

    bool m_bShown = false;
    std::unique_ptr<Ui::TfrmMotSetAdv> ui;
};
