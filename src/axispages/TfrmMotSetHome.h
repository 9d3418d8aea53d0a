#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetHome;
}

class TfrmMotSetHome : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetHome(QWidget* owner);
    ~TfrmMotSetHome() override;

    void SetUiAll();
    void GenerateCode(std::FILE* file, int axis);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();


    std::unique_ptr<Ui::TfrmMotSetHome> ui;
};
