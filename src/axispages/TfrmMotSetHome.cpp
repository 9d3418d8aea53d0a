#include "axispages/TfrmMotSetHome.h"

#include <QHideEvent>
#include <QShowEvent>

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetHome.h"

TfrmMotSetHome::TfrmMotSetHome(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetHome>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetHome::~TfrmMotSetHome() = default;

void TfrmMotSetHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetHome::FormShow() {
    const QRect s = frmMain->Shape1Rect();
    move(s.left() + 1, s.top() + 1);
    resize(s.width() - 2, s.height() - 2);
    SetUiAll();
}

void TfrmMotSetHome::SetUiAll() {}

void TfrmMotSetHome::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::Home, axis);
}
