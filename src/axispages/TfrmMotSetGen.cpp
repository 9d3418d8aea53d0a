#include "axispages/TfrmMotSetGen.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmMotSetGen.h"

TfrmMotSetGen::TfrmMotSetGen(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetGen>()) {
    ui->setupUi(this);
    hide();
}

TfrmMotSetGen::~TfrmMotSetGen() = default;

void TfrmMotSetGen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMotSetGen::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmMotSetGen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FormHide();
}

void TfrmMotSetGen::FormHide() {}

void TfrmMotSetGen::SetUiAll() {}

void TfrmMotSetGen::GetUiAll() {}
