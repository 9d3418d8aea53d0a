/*
 * Ties the shared logic page to GetNumDefinedDi and dwDiLogic; its rows are bound only after
 * setupUi has made them.
 */
#include "devices/TfrmDiLogic.h"

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmDiLogic.h"

TfrmDiLogic::TfrmDiLogic(QWidget* owner)
    : TfrmLogicPage(owner, &TfrmMain::GetNumDefinedDi, &TZelData_V2::dwDiLogic),
      ui(std::make_unique<Ui::TfrmDiLogic>()) {
    ui->setupUi(this);
    BindControls();
    hide();
}

TfrmDiLogic::~TfrmDiLogic() = default;
