#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetEvent;
}

class TfrmMotSetEvent : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetEvent(QWidget* owner);
    ~TfrmMotSetEvent() override;

    void SetUiAll();
    void GenerateCode(std::FILE* file, int axis);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();


    std::unique_ptr<Ui::TfrmMotSetEvent> ui;
};
