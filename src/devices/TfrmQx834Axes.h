// Asks how many axes of the variable VARN-QX834 board the motion map takes: 4, 6 or 8.
#pragma once

#include <QDialog>
#include <memory>

class QComboBox;

namespace Ui {
class TfrmQx834Axes;
}

class TfrmQx834Axes : public QDialog {
    Q_OBJECT

public:
    explicit TfrmQx834Axes(QWidget* parent = nullptr);
    ~TfrmQx834Axes() override;

    QComboBox* ComboBox1() const;
    // The axis count of the chosen item: 8, 6, or 4 for anything else.
    int AxisCount() const;

    // Esc and the close button answer Cancel (2), like the Cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmQx834Axes> ui;
};

extern TfrmQx834Axes* frmQx834Axes;
