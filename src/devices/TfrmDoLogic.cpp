/*
 * Ties the shared logic page to GetNumDefinedDo and dwDoLogic; its rows are bound only after
 * setupUi has made them.
 */
#include "devices/TfrmDoLogic.h"

#include "mainwindow/TfrmMain.h"
#include "ui_TfrmDoLogic.h"

TfrmDoLogic::TfrmDoLogic(QWidget* owner)
    : TfrmLogicPage(owner, &TfrmMain::GetNumDefinedDo, &TZelData_V2::dwDoLogic),
      ui(std::make_unique<Ui::TfrmDoLogic>()) {
    ui->setupUi(this);
    BindControls();
    hide();
}

TfrmDoLogic::~TfrmDoLogic() = default;
