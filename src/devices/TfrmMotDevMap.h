// The motion device-map page: the document's motion map against the installed motion boards.
#pragma once

#include <cstdint>
#include <memory>

#include "devices/DevMapPage.h"

namespace Ui {
class TfrmMotDevMap;
}

class TfrmMotDevMap : public TDevMapPage<TMotDevMap> {
    Q_OBJECT

public:
    explicit TfrmMotDevMap(QWidget* owner);
    ~TfrmMotDevMap() override;

    // Appends a board of this model with nAxes axes; its axes get their defaults.
    void AddItem(uint16_t id, int nAxes);

private:
    std::unique_ptr<Ui::TfrmMotDevMap> ui;
};
