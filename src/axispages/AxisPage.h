// What the five per-axis pages (basic I/O, advanced I/O, home, speed, event interrupt mask) have in
// common: placement inside the main window's Shape1, the updating guard, the axes an edit or an Apply
// serves ("To All" or the selected axis), write-through edits that mark the document modified, the
// number forms of the edits and the Apply pattern with its chains of library calls.
#pragma once

#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "document/ZelData.h"
#include "motionlib/QmxCodes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TAxisPage : public QWidget {
    Q_OBJECT

public:
    // When a page's numeric edits mark the document modified: the basic I/O, advanced I/O and home pages
    // mark it before they look at the text; the speed page only once a value is (about to be) stored.
    enum class EditMarking { BeforeText, WithStore };

    // Document to controls for the selected axis; does nothing while no axis is selected.
    virtual void SetUiAll() = 0;
    // Appends the page's section of the sample code for one axis.
    virtual void GenerateCode(std::FILE* file, int axis) = 0;

protected:
    // 1 while SetUiAll fills the controls: the change handlers then return at once.
    int m_nUpdating = 0;

    TAxisPage(QWidget* owner, EditMarking marking);

    void showEvent(QShowEvent* event) override;
    // Placement one pixel inside Shape1, then a refresh. A page that places itself only once overrides it.
    virtual void FormShow();
    void PlaceInShape1();

    // Sets m_nUpdating for the lifetime of a refresh.
    class Updating {
    public:
        explicit Updating(TAxisPage* page) : m_page(page) { m_page->m_nUpdating = 1; }
        ~Updating() { m_page->m_nUpdating = 0; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;

    private:
        TAxisPage* m_page;
    };

    // The record of the selected axis; null while no axis is selected.
    static TZelAxisData* SelectedRecord();
    // The number of axes "To All" serves: the defined axes, but never past the 64 records of the document.
    static int TargetAxisCount();

    // A list or check-box change: `store` writes the control's value into the record of every target
    // axis; then the document is marked modified (not when no axis is selected without "To All").
    void ListChange(const std::function<void(TZelAxisData&)>& store);
    // A numeric-edit change: empty text, "-" and "+" store nothing; `store` converts the text (throwing
    // the conversion error) and writes it, anew for every target axis. The conversion error ends the
    // handler in the standard exception box.
    void NumberChange(QLineEdit* edit, const std::function<void(TZelAxisData&, const QString&)>& store);
    // The common numeric edits. An axis whose stored value the text already shows (RealText, IntText) is
    // left as it is: only a text that differs from what is shown for the stored value is stored, so a
    // value the user did not change keeps its bytes.
    void RealChange(QLineEdit* edit, double TZelAxisData::*field);
    void IntChange(QLineEdit* edit, int32_t TZelAxisData::*field);
    // A list or check box in a bit field of `n` bits at bit `pos` of a 32-bit word of the record: the
    // list's item index (its low n bits), or 1 for a ticked box and 0 for a clear one (a two-bit field
    // then has its high bit cleared). The word's other bits stay.
    void BitsChange(QComboBox* list, uint32_t TZelAxisData::*word, int pos, int n = 1);
    void BitsChange(QCheckBox* box, uint32_t TZelAxisData::*word, int pos, int n = 1);

    // An Apply: `send` makes the calls for one axis and returns the first non-zero status (0 when all
    // succeeded). With "To All" every target axis in turn, else the selected axis (-1 when none, which
    // the library then reports). The first failure ends the run and shows the library's own message.
    // The caller has made sure of its entry points first (platform::RequireQmx).
    void ApplyToTargets(const std::function<int(int axis)>& send);
    // The common Apply: the item index of `list` sent as property `code` with qmxCfgSetMioProperty.
    void ApplyMioProperty(QComboBox* list, MioProperty code);

    // Shown values. A text for a stored value is made only by these, so an edit can tell it apart from
    // the user's own.
    static QString RealText(double value);               // "%0.16G"
    static QString IntText(int value);                   // "%d"
    static void ShowItem(QComboBox* list, long value);   // no selection when the list has no such item
    // An edit shows the start of its number, its sign first, however narrow the edit.
    static void ShowReal(QLineEdit* edit, double value); // "%0.16G"
    static void ShowInt(QLineEdit* edit, int value);     // "%d"
    static void ShowChecked(QCheckBox* box, bool checked);
    // The axis's speed unit, or "(unit)/sec" beside an acceleration; a long unit on two lines, in a
    // smaller size or cut short with the whole text in the label's tool tip (platform::ShowFitted).
    static void ShowSpeedUnit(QLabel* label, const TZelAxisData& rec, bool perSecond);
    // Puts the apply glyph on a button.
    static void SetApplyGlyph(QPushButton* button);

private:
    EditMarking m_marking;
};
