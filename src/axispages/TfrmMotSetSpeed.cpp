#include "axispages/TfrmMotSetSpeed.h"

#include "axispages/SampleCodeWriter.h"
#include "ui_TfrmMotSetSpeed.h"

TfrmMotSetSpeed::TfrmMotSetSpeed(QWidget* owner)
    : TAxisPage(owner, EditMarking::WithStore), ui(std::make_unique<Ui::TfrmMotSetSpeed>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetSpeed::~TfrmMotSetSpeed() = default;

void TfrmMotSetSpeed::SetUiAll() {}

void TfrmMotSetSpeed::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Speed, axis);
}
