// The About box: the program's icon, name and version, and an OK button. Created hidden at start-up
// and shown modally, centred over the main window, by the main window's About image.
#pragma once

#include "platform/FormDialog.h"

namespace Ui {
class TfrmAbout;
}

class TfrmAbout : public TFormDialog<Ui::TfrmAbout> {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    void BitBtn1Click();
};

extern TfrmAbout* frmAbout;
