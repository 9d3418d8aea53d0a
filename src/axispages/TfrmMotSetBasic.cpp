#include "axispages/TfrmMotSetBasic.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetBasic.h"

TfrmMotSetBasic::TfrmMotSetBasic(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetBasic>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetBasic::~TfrmMotSetBasic() = default;

void TfrmMotSetBasic::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetBasic::FormShow() {
    const QRect s = frmMain->Shape1Rect();
    move(s.left() + 1, s.top() + 1);
    resize(s.width() - 2, s.height() - 2);
    SetUiAll();
}

void TfrmMotSetBasic::SetUiAll() {}

void TfrmMotSetBasic::GenerateCode(std::FILE* file, int axis) {
    (void)file;
    (void)axis;
}
