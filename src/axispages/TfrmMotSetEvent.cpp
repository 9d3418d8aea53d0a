#include "axispages/TfrmMotSetEvent.h"

#include "axispages/SampleCodeWriter.h"
#include "ui_TfrmMotSetEvent.h"

TfrmMotSetEvent::TfrmMotSetEvent(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetEvent>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetEvent::~TfrmMotSetEvent() = default;

void TfrmMotSetEvent::SetUiAll() {}

void TfrmMotSetEvent::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::EventMask, axis);
}
