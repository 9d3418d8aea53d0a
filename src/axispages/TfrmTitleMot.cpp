#include "axispages/TfrmTitleMot.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmTitleMot.h"

TfrmTitleMot::TfrmTitleMot(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmTitleMot>()) {
    ui->setupUi(this);
    hide();
}

TfrmTitleMot::~TfrmTitleMot() = default;

void TfrmTitleMot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmTitleMot::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmTitleMot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmTitleMot::FormHide() {}

void TfrmTitleMot::SetUiAll() {}

void TfrmTitleMot::GetUiAll() {}
