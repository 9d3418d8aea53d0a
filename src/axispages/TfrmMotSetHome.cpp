#include "axispages/TfrmMotSetHome.h"

#include "axispages/SampleCodeWriter.h"
#include "ui_TfrmMotSetHome.h"

TfrmMotSetHome::TfrmMotSetHome(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetHome>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetHome::~TfrmMotSetHome() = default;

void TfrmMotSetHome::SetUiAll() {}

void TfrmMotSetHome::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Home, axis);
}
