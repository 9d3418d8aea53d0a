// The speed page: speed mode, maximum, initial and work speeds, acceleration and deceleration of the
// selected axis. Its settings reach the boards only with the whole document (Apply All).
#pragma once

#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetSpeed;
}

class TfrmMotSetSpeed : public TAxisPage {
    Q_OBJECT

public:
    explicit TfrmMotSetSpeed(QWidget* owner);
    ~TfrmMotSetSpeed() override;

    void SetUiAll() override;
    void GenerateCode(std::FILE* file, int axis) override;

    // Change handlers.
    void cmbVModeChange();
    void edtMaxSpeedChange();
    void edtVelIniChange();
    void edtVelChange();
    void edtAccChange();
    void edtDecChange();

private:
    std::unique_ptr<Ui::TfrmMotSetSpeed> ui;
};
