/*
 * Puts the digital-I/O map page on the shared device-map page, which is handed the form's lists,
 * images and buttons once setupUi has made them.
 */
#include "devices/TfrmDioDevMap.h"

#include "document/ZelData.h"
#include "ui_TfrmDioDevMap.h"

TfrmDioDevMap::TfrmDioDevMap(QWidget* owner) : TDevMapPage(owner), ui(std::make_unique<Ui::TfrmDioDevMap>()) {
    ui->setupUi(this);
    hide();
    Bind({ui->ListView1, ui->ListView2, ui->Image1, ui->Image2, ui->btnReset, ui->btnAdd, ui->btnDelete,
          ui->btnUp, ui->btnDown});
}

TfrmDioDevMap::~TfrmDioDevMap() = default;

void TfrmDioDevMap::AddItem(uint16_t id, int nDi, int nDo) {
    // The append itself acts on the document's DioDevMap; AppendBoard wraps that call.
    AppendBoard([&] { return ::AddItem(g_ZelBuffer.DioDevMap, id, nDi, nDo); });
}
