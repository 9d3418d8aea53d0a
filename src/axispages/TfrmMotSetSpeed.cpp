#include "axispages/TfrmMotSetSpeed.h"

#include <QHideEvent>
#include <QShowEvent>

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetSpeed.h"

TfrmMotSetSpeed::TfrmMotSetSpeed(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetSpeed>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetSpeed::~TfrmMotSetSpeed() = default;

void TfrmMotSetSpeed::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetSpeed::FormShow() {
    const QRect s = frmMain->Shape1Rect();
    move(s.left() + 1, s.top() + 1);
    resize(s.width() - 2, s.height() - 2);
    SetUiAll();
}

void TfrmMotSetSpeed::SetUiAll() {}

void TfrmMotSetSpeed::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Speed, axis);
}
