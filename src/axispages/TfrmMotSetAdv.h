// The advanced I/O page. Its controls are not built yet; it takes its place among the per-axis pages and
// writes its section of the sample code from the document.
#pragma once

#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetAdv;
}

class TfrmMotSetAdv : public TAxisPage {
    Q_OBJECT

public:
    explicit TfrmMotSetAdv(QWidget* owner);
    ~TfrmMotSetAdv() override;

    void SetUiAll() override;
    void GenerateCode(std::FILE* file, int axis) override;

protected:
    // This page is placed on its first show only; it refreshes on every show.
    void FormShow() override;

private:
    bool m_bPlaced = false;
    std::unique_ptr<Ui::TfrmMotSetAdv> ui;
};
