// The program's dialogs (the board catalogues, the count dialogs and the About box): each is one form of
// fixed layout in the forms' font, its buttons close it with an answer, and it opens centred over the
// window that owns it.
#pragma once

#include <QDialog>
#include <QStyle>
#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemView;

class TDialog : public QDialog {
protected:
    // `owner` is the window the dialog belongs to and opens centred over; without one the window system
    // chooses the place. The forms' font is set before the form is built, so what the form declares of
    // its own applies on top of it.
    explicit TDialog(QWidget* owner);

    // Puts the style's glyph `glyph` on `button`; a click on it closes the dialog with `answer`.
    void SetAnswerButton(QAbstractButton* button, QStyle::StandardPixmap glyph, int answer);

    // Makes `choose` the list's action. A left double click anywhere in the list runs it, on the list's
    // empty part too (no row selected then). Enter or Space runs it on the current row, which is selected
    // first; with no current row they do nothing. A key held down runs it once, its repeats swallowed. A
    // single click, and a double click of another button, only select. The list has the focus at the first
    // opening.
    void ChooseWith(QAbstractItemView* list, std::function<void()> choose);

    // At each opening (a show the program asks for, not the window system's) the dialog is placed
    // centred over its owner, then FormShow runs.
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_list = nullptr;
    std::function<void()> m_choose;
};

// A dialog built from the form class `Form` (generated from forms/*.ui), held in `ui`.
template <class Form> class TFormDialog : public TDialog {
protected:
    explicit TFormDialog(QWidget* owner) : TDialog(owner), ui(std::make_unique<Form>()) { ui->setupUi(this); }

    std::unique_ptr<Form> ui;
};
