// How the forms look whatever the desktop: they place their controls at fixed positions and sizes, so
// their texts are set in the forms' own font (Arial 8 pt; Liberation Sans stands in for it, with the same
// widths) rather than the font the desktop gives other programs, a text longer than its label's room is
// fitted to it or cut short, a text the program puts into an edit shows from its start, and a button's
// glyph is sized to leave the style's margins around glyph and caption.
#pragma once

#include <QFont>
#include <QStyle>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace platform {

// Arial 8 pt, regular, upright: every property fixed, none taken from the desktop's font.
QFont FormFont();

// Gives a window the forms' font; its controls inherit it. Called by a window's constructor before its
// form is set up, so that what the form declares of its own (a bold caption, a smaller list) applies on
// top of it.
void UseFormFont(QWidget* window);

// Shows a text that may be longer than its label has room for (a unit of up to 30 bytes) whole where it
// can: on one line, else on as many lines as the label's height holds (broken between words, or between
// characters inside a word wider than the room), each first in the label's own font and then a point
// smaller. Where neither shows it whole, one line in the label's font ends in "…" and the label's tool tip
// holds the whole text. Plain text only.
void ShowFitted(QLabel* label, const QString& text);

// Shows `text` on the label's one line in the label's font: whole where it fits the label's room (inside
// its frame, margin and indent), else cut at `mode` with "…" in place of what is left out. Plain text;
// the label's tool tip is left as it is.
void ShowElided(QLabel* label, const QString& text, Qt::TextElideMode mode);

// Fills an edit with a text of the program's (a stored value, a chosen file name). The edit shows the
// start of the text, its cursor at the start, whatever it showed before; only the text's own change is
// reported.
void ShowText(QLineEdit* edit, const QString& text);

// Puts the style's standard glyph of `kind` on a button that already has its size, font and caption. The
// glyph is drawn at the style's size for button glyphs, or smaller where glyph, caption and the style's
// margins would not fit in the button.
void SetGlyph(QAbstractButton* button, QStyle::StandardPixmap kind);

} // namespace platform
