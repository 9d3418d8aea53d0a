/*
 * Implements the dialog base: the forms' font is set at construction, answer buttons close the
 * dialog through done(answer), and the choosing list is served by an event filter on both the list
 * and its viewport. Every program-initiated show places the dialog over its owner and then calls
 * FormShow. Destruction runs the release that HoldIn stored.
 */
#include "platform/FormDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTreeWidget>

#include "platform/DialogPlacement.h"
#include "platform/FormLook.h"
#include "platform/ReportList.h"

namespace {

bool IsChooseKey(const QKeyEvent* event) {
    // Only the keypad flag may accompany the key, so keypad Enter chooses while Shift+Enter or
    // Ctrl+Space does not.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

TDialog::TDialog(QWidget* owner) : QDialog(owner) {
    platform::UseFormFont(this);
}

TDialog::~TDialog() {
    // m_release is empty unless HoldIn ran, and it clears the global only while it still points at
    // this dialog.
    if (m_release)
        m_release();
}

void TDialog::SetAnswerButton(QAbstractButton* button, QStyle::StandardPixmap glyph, int answer) {
    platform::SetGlyph(button, glyph);
    connect(button, &QAbstractButton::clicked, this, [this, answer] { done(answer); });
}

void TDialog::ChooseWith(QAbstractItemView* list, std::function<void()> choose) {
    m_list = list;
    m_choose = std::move(choose);
    // The list, not a button declared before it, has the focus when the dialog first opens, so that the
    // keys act on its rows at once.
    list->setFocus();
    // Key presses reach the list itself, but mouse events reach its viewport, so both need the
    // filter.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

void TDialog::MakeCatalogue(QTreeWidget* list, QAbstractButton* close, std::function<void()> choose) {
    SetAnswerButton(close, QStyle::SP_DialogCloseButton, 1);
    platform::ShowGridLines(list);
    ChooseWith(list, std::move(choose));
}

void TDialog::ShowModels(QTreeWidget* list, const QList<QStringList>& rows, const QList<int>& widths) {
    list->clear();
    for (const QStringList& row : rows)
        new QTreeWidgetItem(list, row);
    for (int column = 0; column < widths.size(); ++column)
        list->setColumnWidth(column, widths[column]);
}

void TDialog::showEvent(QShowEvent* event) {
    // A spontaneous show is the window system's (the desktop showing the window again), not an opening.
    if (!event->spontaneous()) {
        // The dialog is placed before it appears, so FormShow already sees its final geometry.
        platform::CentreOver(this, parentWidget());
        FormShow();
    }
    QDialog::showEvent(event);
}

bool TDialog::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_choose();
        return true;
    }
    if (m_list && watched == m_list && event->type() == QEvent::KeyPress &&
        IsChooseKey(static_cast<QKeyEvent*>(event))) {
        // A key held down chooses once: its repeats are not presses.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return true;
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid()) {
            // The current row is selected first, so that choose can read the selection as it does
            // after a double click.
            m_list->selectionModel()->select(current,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_choose();
        }
        // The key is consumed even with no current row, so the list's own Enter or Space handling
        // never runs.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
