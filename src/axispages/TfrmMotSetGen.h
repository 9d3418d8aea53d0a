// The general options page: the library's own error messages, the actual speed check with its interval,
// and debug logging with its level and log file. Every change is written into the document at once;
// hiding the page and saving collect the controls again (GetUiAll).
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmMotSetGen;
}

class TfrmMotSetGen : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMotSetGen(QWidget* owner);
    ~TfrmMotSetGen() override;

    // Document to controls.
    void SetUiAll();
    // Controls to document, each only where it differs from what the control shows for the stored value;
    // does not mark the document modified. An interval that is no integer is reported once and keeps its
    // stored value; everything else is still collected.
    void GetUiAll();

    static constexpr const char* kLogFileFilter =
        "Log file (*.log)|*.log|Text file (*.txt)|*.txt|All files (*.*)|*.*";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void chkShowErrorClick();
    void chkAscEnableClick();
    void edtAscIntervalChange();
    void cmbDlogLevelChange();
    void edtDlogFileChange();
    void btnDlogBrowseClick();
    // The interval's text into the document (throws the conversion error for a text that is no integer).
    void StoreInterval();

    std::unique_ptr<Ui::TfrmMotSetGen> ui;
};
