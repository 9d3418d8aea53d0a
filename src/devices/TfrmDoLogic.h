#pragma once

#include <QWidget>
#include <cstdio>
#include <memory>

namespace Ui {
class TfrmDoLogic;
}

class TfrmDoLogic : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDoLogic(QWidget* owner);
    ~TfrmDoLogic() override;

    void SetUiAll(int resetScroll);

protected:
    void showEvent(QShowEvent* event) override;


private:
    void FormShow();

    bool m_bPlaced = false;
    std::unique_ptr<Ui::TfrmDoLogic> ui;
};
