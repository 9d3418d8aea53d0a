#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmMotDevMap;
}

class TfrmMotDevMap : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotDevMap(QWidget* owner);
    ~TfrmMotDevMap() override;

    void SetUiAll();
    void GetUiAll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();

    std::unique_ptr<Ui::TfrmMotDevMap> ui;
};
