// The output logic page: normal open or normal close for every digital output channel of the map.
#pragma once

#include <memory>

#include "devices/TfrmLogicPage.h"

namespace Ui {
class TfrmDoLogic;
}

class TfrmDoLogic : public TfrmLogicPage {
    Q_OBJECT

public:
    explicit TfrmDoLogic(QWidget* owner);
    ~TfrmDoLogic() override;

    // Channel ch of dwDoLogic: 0 normal open, 1 normal close; a channel past 511 reads 0 and keeps nothing.
    int DoGetLogic(int ch) const { return GetLogic(ch); }
    void DoSetLogic(int ch, int logic) { SetLogic(ch, logic); }

private:
    std::unique_ptr<Ui::TfrmDoLogic> ui;
};
