#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetSpeed;
}

class TfrmMotSetSpeed : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetSpeed(QWidget* owner);
    ~TfrmMotSetSpeed() override;

    void SetUiAll();
    void GenerateCode(std::FILE* file, int axis);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();


    std::unique_ptr<Ui::TfrmMotSetSpeed> ui;
};
