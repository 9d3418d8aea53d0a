#include "axispages/TfrmMotSetEvent.h"

#include <QHideEvent>
#include <QShowEvent>

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetEvent.h"

TfrmMotSetEvent::TfrmMotSetEvent(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetEvent>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetEvent::~TfrmMotSetEvent() = default;

void TfrmMotSetEvent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetEvent::FormShow() {
    const QRect s = frmMain->Shape1Rect();
    move(s.left() + 1, s.top() + 1);
    resize(s.width() - 2, s.height() - 2);
    SetUiAll();
}

void TfrmMotSetEvent::SetUiAll() {}

void TfrmMotSetEvent::GenerateCode(std::FILE* file, int axis) {
    WriteCodeSection(file, g_ZelBuffer, CodeSection::EventMask, axis);
}
