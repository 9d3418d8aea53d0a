#include "devices/TfrmMotDevMap.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotDevMap.h"

TfrmMotDevMap::TfrmMotDevMap(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotDevMap>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotDevMap::~TfrmMotDevMap() = default;

void TfrmMotDevMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotDevMap::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmMotDevMap::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmMotDevMap::FormHide() {}

void TfrmMotDevMap::SetUiAll() {}

void TfrmMotDevMap::GetUiAll() {}
