#include "devices/TfrmDiLogic.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmDiLogic.h"

TfrmDiLogic::TfrmDiLogic(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmDiLogic>()) {
    ui->setupUi(this);
    hide();
}

TfrmDiLogic::~TfrmDiLogic() = default;

void TfrmDiLogic::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmDiLogic::FormShow() {
    if (!m_bPlaced) {
        m_bPlaced = true;
        move(235, 121);
    }
    SetUiAll(1);
}

void TfrmDiLogic::SetUiAll(int resetScroll) { (void)resetScroll; }
