/*
 * Sets up the event page from its form, ties each of the fifteen boxes to the interrupt-mask bit
 * its Tag names, shows those bits of the selected axis's IntMask and writes each toggle back
 * through BitsChange at that same bit position.
 */
#include "axispages/TfrmMotSetEvent.h"

#include <QCheckBox>

#include "axispages/SampleCodeWriter.h"
#include "platform/FindControl.h"
#include "ui_TfrmMotSetEvent.h"

TfrmMotSetEvent::TfrmMotSetEvent(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetEvent>()) {
    ui->setupUi(this);
    hide();
    for (int k = 1; k <= kBoxes; ++k) {
        QCheckBox* box = platform::FindControl<QCheckBox>(this, QStringLiteral("CheckBox%1").arg(k));
        // A box without a bit number of the 32-bit mask is a fault of the form, like a missing box.
        bool ok = false;
        // The Tag must be an integer from 0 to 31; Tag() reads it later without checking and
        // relies on this test.
        const int tag = box->property("Tag").toInt(&ok);
        if (!ok || tag < 0 || tag > 31)
            qFatal("CheckBox%d has no bit number of the interrupt mask as its Tag", k);
        m_boxes[k - 1] = box;
        connect(box, &QCheckBox::toggled, this, [this, box] { OnCheckBoxClick(box); });
    }
}

TfrmMotSetEvent::~TfrmMotSetEvent() = default;

int TfrmMotSetEvent::Tag(const QCheckBox* box) {
    return box->property("Tag").toInt();
}

void TfrmMotSetEvent::SetUiAll() {
    const TZelAxisData* rec = SelectedRecord();
    if (!rec)
        return;
    Updating updating(this);
    for (QCheckBox* box : m_boxes)
        ShowChecked(box, GetBits(rec->IntMask, Tag(box), 1) != 0);
}

void TfrmMotSetEvent::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::EventMask, axis);
}

void TfrmMotSetEvent::OnCheckBoxClick(QCheckBox* sender) {
    BitsChange(sender, &TZelAxisData::IntMask, Tag(sender));
}
