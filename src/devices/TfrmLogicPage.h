// What the input and output logic pages share: twenty rows of channel captions and logic lists under a
// scroll bar, a "To All" box of the page's own, and the channel logic words of the document. The two
// pages differ only in their form, their channel count and their words.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "document/ZelData.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class TfrmMain;

class TfrmLogicPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRows = 20;

    // Document to controls; a non-zero resetScroll recomputes the scroll range and starts at channel 0.
    void SetUiAll(int resetScroll);
    // Every choice is in the document at once; nothing to collect.
    void GetUiAll() {}

protected:
    using ChannelCount = int (TfrmMain::*)() const;
    using LogicWords = uint32_t (TZelData_V2::*)[16];

    TfrmLogicPage(QWidget* owner, ChannelCount count, LogicWords words);

    // Called by the page once its form is built: finds the rows by their names ("panChNo%d",
    // "cmbLogic%d") and binds the handlers.
    void BindControls();

    int GetLogic(int ch) const;
    void SetLogic(int ch, int logic);

    void showEvent(QShowEvent* event) override;
    // The wheel anywhere over the page (a list without the focus included) moves the channels on view.
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormShow();
    void ScrollBar1Change();
    void cmbLogic0Change(QComboBox* sender);
    int NumChannels() const;

    const ChannelCount m_count;
    const LogicWords m_words;
    QScrollBar* ScrollBar1 = nullptr;
    QCheckBox* chkApplyAll = nullptr;
    std::array<QLabel*, kRows> m_panChNo{};
    std::array<QComboBox*, kRows> m_cmbLogic{};
    int32_t m_nUpdating = 0;
    bool bShown = false;
};
