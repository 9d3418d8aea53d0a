/*
 * Implements TUpDown: two auto-repeating arrow buttons that step an integer kept within [m_min,
 * m_max] and write it into an associated QLineEdit. Every text change of the edit re-syncs
 * m_position, and each step reads the edit again before adding the increment. An event filter on
 * the edit turns Up and Down keys into steps, and the widget's height is split between the
 * buttons.
 */
#include "platform/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "platform/Platform.h"

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setObjectName(QStringLiteral("btnUp"));
    m_down->setObjectName(QStringLiteral("btnDown"));
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true); // held down, it keeps stepping
        // NoFocus keeps the keyboard focus in the edit while the arrows are clicked.
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    // The previous edit loses both the filter and every connection to this widget, so it no longer
    // steps or re-syncs this control.
    if (m_associate) {
        m_associate->removeEventFilter(this);
        disconnect(m_associate, nullptr, this, nullptr);
    }
    m_associate = edit;
    if (edit) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { AssociateChanged(); });
        AssociateChanged();
    }
}

void TUpDown::SetRange(int minimum, int maximum) {
    m_min = minimum;
    // A maximum below the minimum collapses the range to the minimum alone: SetRange(10, 5) gives
    // 10..10.
    m_max = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_min, m_max);
}

void TUpDown::SetPosition(int position) {
    m_position = std::clamp(position, m_min, m_max);
}

// The arrows start from the number the edit holds; while it holds none (say, while the user retypes it),
// from the last number it held.
void TUpDown::AssociateChanged() {
    try {
        SetPosition(platform::StrToInt(m_associate->text()));
    } catch (const platform::EConvertError&) {
    }
}

void TUpDown::Step(int direction) {
    int current = m_position;
    if (m_associate) {
        try {
            current = platform::StrToInt(m_associate->text());
        } catch (const platform::EConvertError&) {
        }
    }
    // The sum is taken in long long so that a large increment cannot overflow int before clamping;
    // for example, 2147483000 + 1000 simply clamps to m_max.
    const long long next = static_cast<long long>(current) + static_cast<long long>(direction) * m_increment;
    m_position = static_cast<int>(std::clamp<long long>(next, m_min, m_max));
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_associate && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With an odd height the lower button takes the extra pixel: a height of 21 gives 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
