#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetBasic;
}

class TfrmMotSetBasic : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetBasic(QWidget* owner);
    ~TfrmMotSetBasic() override;

    void SetUiAll();
    void GenerateCode(std::FILE* file, int axis);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();


    std::unique_ptr<Ui::TfrmMotSetBasic> ui;
};
