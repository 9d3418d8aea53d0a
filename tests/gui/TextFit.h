// Whether a form's texts can be read whole where they stand: every label, check box, button, group
// title, list item, edit text and tab caption against the room its widget gives it, in the widget's
// own font and style. Lists the texts that would be cut.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

namespace textfit_detail {

inline bool FitsWidth(const QWidget* w, int needed) {
    return needed <= w->width();
}

inline QString Cut(const QWidget* w, const QString& text) {
    return w->objectName() + QStringLiteral(": ") + text;
}

} // namespace textfit_detail

// The size a button needs for what it shows, by its style's measure of a push button: its glyph, the four
// pixels the style puts between glyph and caption, and its caption, with the style's margins and frame
// around them. A style may also give a button with a caption a minimum width of its own (its size hint
// is never narrower), which says nothing of the room the contents need: the contents are measured
// widened past any such minimum, and the widening taken off again.
inline QSize ButtonNeeds(const QPushButton* b) {
    const int past = 1000; // wider than any style's minimum width of a button
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (b->autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    const QSize caption = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    const QSize glyph = b->icon().isNull() ? QSize(0, 0) : b->iconSize();
    const int gap = glyph.width() && caption.width() ? 4 : 0;
    const QSize widened(caption.width() + gap + glyph.width() + past,
                        std::max(caption.height(), glyph.height()));
    opt.rect.setSize(widened);
    return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, widened, b) - QSize(past, 0);
}

// The texts under `root` (hidden widgets included) that their widgets would cut.
inline QStringList CutTexts(QWidget* root) {
    using namespace textfit_detail;
    QStringList cut;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        const QSize need = l->sizeHint();
        if (need.width() > l->width() || l->fontMetrics().height() > l->height())
            cut << Cut(l, l->text());
    }
    for (QCheckBox* b : root->findChildren<QCheckBox*>()) {
        if (b->sizeHint().width() > b->width() || b->fontMetrics().height() > b->height())
            cut << Cut(b, b->text());
    }
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        const QSize need = ButtonNeeds(b);
        if (!FitsWidth(b, need.width()) || need.height() > b->height())
            cut << Cut(b, b->text());
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (g->fontMetrics().horizontalAdvance(g->title()) > label.width() || label.right() >= g->width())
            cut << Cut(g, g->title());
    }
    for (QComboBox* c : root->findChildren<QComboBox*>()) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i) {
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > field.width() ||
                c->fontMetrics().height() > field.height())
                cut << Cut(c, c->itemText(i));
        }
    }
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (e->parent() && qobject_cast<QComboBox*>(e->parent()))
            continue;
        const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        const int room = e->width() - 2 * frame - 4 - e->textMargins().left() - e->textMargins().right();
        if (e->fontMetrics().horizontalAdvance(e->text()) > room || e->fontMetrics().height() > e->height())
            cut << Cut(e, e->text());
    }
    for (QTabBar* t : root->findChildren<QTabBar*>()) {
        for (int i = 0; i < t->count(); ++i) {
            const QRect r = t->tabRect(i);
            const int need = t->fontMetrics().horizontalAdvance(t->tabText(i));
            if (!t->rect().contains(r) || need > r.width() || t->fontMetrics().height() > r.height())
                cut << Cut(t, t->tabText(i));
        }
    }
    return cut;
}

// What a report list cuts of its texts, by the list's own measure of its rows and headers: "column 2
// (Slot): 41 < 46" for a column narrower than its widest cell or header, "sideways" when the list can
// scroll sideways. Rows past the visible ones count too. The last column is checked only when
// `lastColumnToo`. Empty when every text is shown whole.
inline QStringList CutColumns(QTreeWidget* list, bool lastColumnToo = true) {
    QStringList cut;
    list->header()->setResizeContentsPrecision(-1); // measure every row, not only the visible ones
    list->doItemsLayout();                          // the vertical scroll bar as the rows need it
    QCoreApplication::processEvents();
    const int columns = list->columnCount() - (lastColumnToo ? 0 : 1);
    for (int c = 0; c < columns; ++c) {
        const int needed = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                                    list->header()->sectionSizeHint(c));
        const int has = list->header()->sectionSize(c);
        if (has < needed)
            cut << QStringLiteral("column %1 (%2): %3 < %4")
                       .arg(c)
                       .arg(list->headerItem()->text(c))
                       .arg(has)
                       .arg(needed);
    }
    if (list->horizontalScrollBar()->maximum() > 0 || list->horizontalScrollBar()->isVisible())
        cut << QStringLiteral("sideways");
    return cut;
}
