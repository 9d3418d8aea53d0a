#include "devices/TfrmDoLogic.h"

#include <QHideEvent>
#include <QShowEvent>

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmDoLogic.h"

TfrmDoLogic::TfrmDoLogic(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmDoLogic>()) {
    ui->setupUi(this);
    hide();
}

TfrmDoLogic::~TfrmDoLogic() = default;

void TfrmDoLogic::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmDoLogic::FormShow() {
    if (!m_bPlaced) {
        m_bPlaced = true;
        move(235, 121);
    }
    SetUiAll(1);
}

void TfrmDoLogic::SetUiAll(int resetScroll) { (void)resetScroll; }
