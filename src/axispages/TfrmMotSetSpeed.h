// The speed page. Its controls are not built yet; it takes its place among the per-axis pages and
// writes its section of the sample code from the document.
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

private:
    std::unique_ptr<Ui::TfrmMotSetSpeed> ui;
};
