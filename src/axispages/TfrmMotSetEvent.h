// The event interrupt mask page: fifteen check boxes, each standing for one bit of the selected axis's
// interrupt mask. Each box carries its bit number in its form ("Tag"); the page finds the boxes by
// their names "CheckBox1" to "CheckBox15". Bits without a box keep what the document holds.
#pragma once

#include <array>
#include <memory>

#include "axispages/AxisPage.h"

namespace Ui {
class TfrmMotSetEvent;
}

class TfrmMotSetEvent : public TAxisPage {
    Q_OBJECT

public:
    static constexpr int kBoxes = 15;

    explicit TfrmMotSetEvent(QWidget* owner);
    ~TfrmMotSetEvent() override;

    void SetUiAll() override;
    void GenerateCode(std::FILE* file, int axis) override;

    // The click handler all fifteen boxes share.
    void OnCheckBoxClick(QCheckBox* sender);

private:
    // The bit of the interrupt mask that a box stands for.
    static int Tag(const QCheckBox* box);

    std::unique_ptr<Ui::TfrmMotSetEvent> ui;
    std::array<QCheckBox*, kBoxes> m_boxes{}; // CheckBox1 to CheckBox15
};
