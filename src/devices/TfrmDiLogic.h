// The input logic page: normal open or normal close for every digital input channel of the map.
#pragma once

#include <memory>

#include "devices/TfrmLogicPage.h"

namespace Ui {
class TfrmDiLogic;
}

class TfrmDiLogic : public TfrmLogicPage {
    Q_OBJECT

public:
    explicit TfrmDiLogic(QWidget* owner);
    ~TfrmDiLogic() override;

    // Channel ch of dwDiLogic: 0 normal open, 1 normal close; a channel past 511 reads 0 and keeps nothing.
    int DiGetLogic(int ch) const { return GetLogic(ch); }
    void DiSetLogic(int ch, int logic) { SetLogic(ch, logic); }

private:
    std::unique_ptr<Ui::TfrmDiLogic> ui;
};
