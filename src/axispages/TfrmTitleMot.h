#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmTitleMot;
}

class TfrmTitleMot : public QWidget {
    Q_OBJECT

public:
    explicit TfrmTitleMot(QWidget* owner);
    ~TfrmTitleMot() override;

    void SetUiAll();
    void GetUiAll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();

    std::unique_ptr<Ui::TfrmTitleMot> ui;
};
