#include "platform/FormLook.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <algorithm>

#include "platform/Platform.h"

namespace platform {

namespace {

// The smallest size a fitted text is set in: no smaller than the forms' smallest (their notes).
constexpr qreal kSmallestFittedPoints = 7;

// `text` broken into lines no wider than `width` in `font`: between words where a line has room for the
// word, anywhere inside a word wider than the line. A line keeps the space it was broken at, so the lines
// put together are the text. Empty when a single character is wider than the room.
QStringList WrapLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const QFontMetrics fm(font);
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line.trimmed()) > width)
            return {};
    return lines;
}

// `text` as the lines that show it whole within `room` in `font`; empty when it cannot.
QString FittedLines(const QString& text, const QFont& font, const QRect& room) {
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(text) <= room.width() && fm.height() <= room.height())
        return text;
    const QStringList lines = WrapLines(text, font, room.width());
    if (lines.isEmpty())
        return {};
    const QString joined = lines.join(QLatin1Char('\n'));
    // Measured as the label measures its text.
    const QSize need =
        fm.boundingRect(0, 0, room.width(), 2000, Qt::AlignLeft | Qt::AlignVCenter, joined).size();
    return need.width() <= room.width() && need.height() <= room.height() ? joined : QString();
}

// The rectangle a label sets its text in: inside its frame and margin, less its indent on each edge its
// alignment puts the text against. A label without an indent of its own has none, or half an 'x' of its
// font where it has a frame: the indent QLabel documents as its effective one.
QRect TextRoom(const QLabel* label) {
    const int m = label->margin();
    QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = label->alignment();
    room.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
    return room;
}

} // namespace

QFont FormFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void UseFormFont(QWidget* window) {
    window->setFont(FormFont());
}

void ShowFitted(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setFont(QFont()); // the label's own font again, after a smaller one
    const QFont own = label->font();
    const QRect room = TextRoom(label);

    for (QFont font = own; font.pointSizeF() >= kSmallestFittedPoints;
         font.setPointSizeF(font.pointSizeF() - 1)) {
        const QString lines = FittedLines(text, font, room);
        if (!lines.isEmpty() || text.isEmpty()) {
            if (font != own)
                label->setFont(font);
            label->setText(lines);
            label->setToolTip(QString());
            return;
        }
    }
    ShowElided(label, text, Qt::ElideRight);
    label->setToolTip(text);
}

void ShowElided(QLabel* label, const QString& text, Qt::TextElideMode mode) {
    label->setTextFormat(Qt::PlainText);
    label->setText(label->fontMetrics().elidedText(text, mode, TextRoom(label).width()));
}

void ShowText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

void SetGlyph(QAbstractButton* button, QStyle::StandardPixmap kind) {
    button->setIcon(StandardIcon(kind));
    const QStyle* style = button->style();
    int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (const auto* push = qobject_cast<QPushButton*>(button); push && push->autoDefault())
        frame += style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // The style puts four pixels between glyph and caption.
    const int caption = button->text().isEmpty()
                            ? 0
                            : button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 4;
    const int side =
        std::min({style->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, button),
                  button->width() - 2 * frame - margin - caption, button->height() - 2 * frame - margin});
    button->setIconSize(QSize(side, side));
}

} // namespace platform
