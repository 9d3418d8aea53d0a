#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmDioDevMap;
}

class TfrmDioDevMap : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDioDevMap(QWidget* owner);
    ~TfrmDioDevMap() override;

    void SetUiAll();
    void GetUiAll();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();

    std::unique_ptr<Ui::TfrmDioDevMap> ui;
};
