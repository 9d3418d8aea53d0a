// What the motion and the digital-I/O device-map pages share: the installed list and its validity, the
// two lists, the buttons and their handlers, the hand-over on hide. The pages differ only in their map
// type; what depends on it lives in DevMapPageTraits (DevMapPage.cpp).
#pragma once

#include <QIcon>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "devices/DevMap.h"

class QAbstractButton;
class QHideEvent;
class QLabel;
class QShowEvent;
class QTreeWidget;

template <class Map> struct DevMapPageTraits;

template <class Map> class TDevMapPage : public QWidget {
public:
    // The controls that both forms have, by their names.
    struct Controls {
        QTreeWidget* ListView1; // the defined map
        QTreeWidget* ListView2; // the installed boards
        QLabel* Image1;
        QLabel* Image2;
        QAbstractButton* btnReset;
        QAbstractButton* btnAdd;
        QAbstractButton* btnDelete;
        QAbstractButton* btnUp;
        QAbstractButton* btnDown;
    };

    // Fills the given map (the document's, from New) with the installed boards, after one enumeration
    // attempt while the installed list is not valid. No refresh, nothing marked modified.
    void ResetWithInstalled(Map* map);
    // Slot of the installed board with this ID and instance, -1 when there is none or no valid list.
    int GetSlotOfDevice(uint16_t id, uint16_t instance);

    void SetUiAll();
    void GetUiAll() {}

    void btnResetClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();

    // The installed boards as the library reported them; all zero until an enumeration succeeded.
    Map m_Installed{};
    int m_nInstalledValid = 0;

protected:
    explicit TDevMapPage(QWidget* owner);
    // Called by the page once its form is set up: wires the buttons and lists, then enumerates once.
    void Bind(const Controls& controls);
    // Appends a board through `append` (false at 16 boards), then refreshes and marks the document.
    void AppendBoard(const std::function<bool()>& append);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using Traits = DevMapPageTraits<Map>;

    void FormCreate();
    void FormShow();
    void FormHide();
    // One enumeration attempt; the list becomes valid (for good) on status 0.
    void Enumerate();
    void EnumerateIfNotValid();
    void FillInstalledList();
    int SelectedRow() const;
    void SelectRow(int row);
    void Changed();
    // Whether the document holds an older-layout file's bytes, which the commands must not edit as maps
    // (the main window's box has said so then).
    bool RefusedBeforeConvert();

    Controls m_ui{};
    std::array<QIcon, 2> ImageList1; // 0: the board is installed, 1: it is not
};
