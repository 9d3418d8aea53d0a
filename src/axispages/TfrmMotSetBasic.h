// The basic I/O page: command-pulse output, encoder feedback, in/out ratio and the INP, ALM and
// end-limit signals of the selected axis, with Apply buttons that send the signals' logic at once.
#pragma once

#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetBasic;
}

class TfrmMotSetBasic : public TAxisPage {
    Q_OBJECT

public:
    explicit TfrmMotSetBasic(QWidget* owner);
    ~TfrmMotSetBasic() override;

    void SetUiAll() override;
    void GenerateCode(std::FILE* file, int axis) override;

    // Change handlers.
    void cmbOutModeChange();
    void edtUnitDistChange();
    void edtUnitSpeedChange();
    void cmbInModeChange();
    void chkInInverseClick();
    void chkEncFilterClick();
    void edtInOutRatioChange();
    void chkInpEnableClick();
    void cmbInpLogicChange();
    void cmbAlmLogicChange();
    void cmbAlmModeChange();
    void cmbElLogicChange();
    void cmbElModeChange();
    void On_chkElnOffClick();
    void On_chkElpOffClick();

    // Apply handlers.
    void btnInpApplyClick();
    void btnAlmApplyClick();
    void btnElApplyClick();

private:
    static bool HasCapability(int axis, AxisCapability capability, bool statusCounts);

    std::unique_ptr<Ui::TfrmMotSetBasic> ui;
};
