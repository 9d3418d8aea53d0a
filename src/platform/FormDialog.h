// The program's dialogs (the board catalogues, the count dialogs and the About box): each is one form of
// fixed layout in the forms' font, its buttons close it with an answer, and it opens centred over the
// window that owns it.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QStyle>
#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QTreeWidget;

class TDialog : public QDialog {
public:
    ~TDialog() override;

protected:
    // `owner` is the window the dialog belongs to and opens centred over; without one the window system
    // chooses the place. The forms' font is set before the form is built, so what the form declares of
    // its own applies on top of it.
    explicit TDialog(QWidget* owner);

    // Makes the program's global `global` hold this dialog, `self`, until the dialog is destroyed (unless
    // it holds another one by then).
    template <class Self> void HoldIn(Self*& global, Self* self) {
        global = self;
        m_release = [&global, self] {
            if (global == self)
                global = nullptr;
        };
    }

    // Puts the style's glyph `glyph` on `button`; a click on it closes the dialog with `answer`.
    void SetAnswerButton(QAbstractButton* button, QStyle::StandardPixmap glyph, int answer);

    // Makes `choose` the list's action. A left double click anywhere in the list runs it, on the list's
    // empty part too (no row selected then). Enter or Space runs it on the current row, which is selected
    // first; with no current row they do nothing. A key held down runs it once, its repeats swallowed. A
    // single click, and a double click of another button, only select. The list has the focus at the first
    // opening.
    void ChooseWith(QAbstractItemView* list, std::function<void()> choose);

    // Makes the dialog a board catalogue: `list`, with grid lines, has `choose` as its action (ChooseWith),
    // and `close` closes the dialog with answer 1.
    void MakeCatalogue(QTreeWidget* list, QAbstractButton* close, std::function<void()> choose);

    // Puts `rows` in a catalogue's `list` in place of what it showed, one model a row, its texts in the
    // columns; the first columns take the `widths` given.
    static void ShowModels(QTreeWidget* list, const QList<QStringList>& rows, const QList<int>& widths);

    // At each opening (a show the program asks for, not the window system's) the dialog is placed
    // centred over its owner, then FormShow runs.
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_list = nullptr;
    std::function<void()> m_choose;
    std::function<void()> m_release;
};

// A dialog built from the form class `Form` (generated from forms/*.ui), held in `ui`.
template <class Form> class TFormDialog : public TDialog {
protected:
    explicit TFormDialog(QWidget* owner) : TDialog(owner), ui(std::make_unique<Form>()) { ui->setupUi(this); }

    std::unique_ptr<Form> ui;
};
