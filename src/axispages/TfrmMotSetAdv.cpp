#include "axispages/TfrmMotSetAdv.h"

#include <QHideEvent>
#include <QShowEvent>

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetAdv.h"

TfrmMotSetAdv::TfrmMotSetAdv(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetAdv>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetAdv::~TfrmMotSetAdv() = default;

void TfrmMotSetAdv::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetAdv::FormShow() {
    if (!m_bPlaced) {
        m_bPlaced = true;
        const QRect s = frmMain->Shape1Rect();
        move(s.left() + 1, s.top() + 1);
        resize(s.width() - 2, s.height() - 2);
    }
    SetUiAll();
}

void TfrmMotSetAdv::SetUiAll() {}

void TfrmMotSetAdv::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::AdvancedIo, axis);
}
