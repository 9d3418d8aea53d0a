// The About box: the program's icon, name and version, and an OK button. Created hidden at start-up
// and shown modally, centred over the main window, by the main window's About image.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmAbout;
}

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAbout> ui;
};

extern TfrmAbout* frmAbout;
