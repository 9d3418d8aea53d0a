#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetAdv;
}

class TfrmMotSetAdv : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetAdv(QWidget* owner);
    ~TfrmMotSetAdv() override;

    void SetUiAll();
    void GenerateCode(std::FILE* file, int axis);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();

    bool m_bPlaced = false;
    std::unique_ptr<Ui::TfrmMotSetAdv> ui;
};
