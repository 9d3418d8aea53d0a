#include "axispages/TfrmMotSetAdv.h"

#include "axispages/SampleCodeWriter.h"
#include "ui_TfrmMotSetAdv.h"

TfrmMotSetAdv::TfrmMotSetAdv(QWidget* owner)
    : TAxisPage(owner, EditMarking::BeforeText), ui(std::make_unique<Ui::TfrmMotSetAdv>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetAdv::~TfrmMotSetAdv() = default;

void TfrmMotSetAdv::FormShow() {
    if (!m_bPlaced) {
        m_bPlaced = true;
        PlaceInShape1();
    }
    SetUiAll();
}

void TfrmMotSetAdv::SetUiAll() {}

void TfrmMotSetAdv::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::AdvancedIo, axis);
}
