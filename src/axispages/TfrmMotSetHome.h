// The home page: home mode, home position clear mode, ORG and EZ input logic, EZ count, escape and
// offset distances, the ERC output at completion and the home speed pattern of the selected axis, with
// Apply buttons that send the ORG or EZ logic at once.
#pragma once

#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetHome;
}

class TfrmMotSetHome : public TAxisPage {
    Q_OBJECT

public:
    explicit TfrmMotSetHome(QWidget* owner);
    ~TfrmMotSetHome() override;

    void SetUiAll() override;
    void GenerateCode(std::FILE* file, int axis) override;

    // Change handlers.
    void cmbModeChange();
    void cmbHPCMChange();
    void cmbOrgLogicChange();
    void cmbEzLogicChange();
    void edtEzCountChange();
    void edtEscDistChange();
    void edtOffsetChange();
    void chkErcOutClick();
    void cmbVModeChange();
    void edtVelChange();
    void edtAccChange();
    void edtDecChange();
    void edtRevVelChange();

    // Apply handlers.
    void btnOrgApplyClick();
    void btnEzApplyClick();

private:
    std::unique_ptr<Ui::TfrmMotSetHome> ui;
};
