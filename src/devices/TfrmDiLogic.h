#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmDiLogic;
}

class TfrmDiLogic : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDiLogic(QWidget* owner);
    ~TfrmDiLogic() override;

    void SetUiAll(int resetScroll);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();

    bool m_bPlaced = false;
    std::unique_ptr<Ui::TfrmDiLogic> ui;
};
