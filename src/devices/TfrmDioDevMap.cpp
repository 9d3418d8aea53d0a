#include "devices/TfrmDioDevMap.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmDioDevMap.h"

TfrmDioDevMap::TfrmDioDevMap(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmDioDevMap>()) {
    ui->setupUi(this);
    hide();
}

TfrmDioDevMap::~TfrmDioDevMap() = default;

void TfrmDioDevMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmDioDevMap::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmDioDevMap::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmDioDevMap::FormHide() {}

void TfrmDioDevMap::SetUiAll() {}

void TfrmDioDevMap::GetUiAll() {}
