#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotSetGen;
}

class TfrmMotSetGen : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetGen(QWidget* owner);
    ~TfrmMotSetGen() override;

    void SetUiAll();
    void GetUiAll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();

    std::unique_ptr<Ui::TfrmMotSetGen> ui;
};
