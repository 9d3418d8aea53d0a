/*
 * Puts the motion map page on the shared device-map page, handing it the form's controls once
 * setupUi has made them.
 */
#include "devices/TfrmMotDevMap.h"

#include "document/ZelData.h"
#include "ui_TfrmMotDevMap.h"

TfrmMotDevMap::TfrmMotDevMap(QWidget* owner) : TDevMapPage(owner), ui(std::make_unique<Ui::TfrmMotDevMap>()) {
    ui->setupUi(this);
    hide();
    Bind({ui->ListView1, ui->ListView2, ui->Image1, ui->Image2, ui->btnReset, ui->btnAdd, ui->btnDelete,
          ui->btnUp, ui->btnDown});
}

TfrmMotDevMap::~TfrmMotDevMap() = default;

void TfrmMotDevMap::AddItem(uint16_t id, int nAxes) {
    // This append is given the whole document, g_ZelBuffer, not only its motion map.
    AppendBoard([&] { return ::AddItem(g_ZelBuffer, id, nAxes); });
}
