// The digital-I/O device-map page: the document's digital-I/O map against the installed boards.
#pragma once

#include <cstdint>
#include <memory>

#include "devices/DevMapPage.h"

namespace Ui {
class TfrmDioDevMap;
}

class TfrmDioDevMap : public TDevMapPage<TDioDevMap> {
    Q_OBJECT

public:
    explicit TfrmDioDevMap(QWidget* owner);
    ~TfrmDioDevMap() override;

    // Appends a board of this model with nDi inputs and nDo outputs; the channels are renumbered.
    void AddItem(uint16_t id, int nDi, int nDo);

private:
    std::unique_ptr<Ui::TfrmDioDevMap> ui;
};
