#include "platform/InputRules.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace platform {

namespace {

// A control whose value the wheel would change: it follows the wheel rule.
bool IsWheelValueControl(const QWidget* widget) {
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QTabBar*>(widget))
        return true;
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

// A value control is left out of the wheel focus (a wheel over it would otherwise give it the focus
// before the event is delivered), and refuses the wheel while it lacks the focus. A refused wheel
// event goes on to the control's parent, and so on, the pointer's position following along.
class WheelFocusRule : public QObject {
public:
    using QObject::QObject;
    ~WheelFocusRule() override {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    static void Apply(QWidget* widget) {
        if (IsWheelValueControl(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
            // Sent once a control is fully made, before it is first shown.
            if (watched->isWidgetType())
                Apply(static_cast<QWidget*>(watched));
            break;
        case QEvent::Wheel:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (IsWheelValueControl(widget) && !widget->hasFocus()) {
                    event->ignore();
                    return true;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

// Remembers, for each key, the window that took its last press (or the shortcut check that comes before
// a press), and keeps the key's repeats from every other window.
class HeldKeyRule : public QObject {
public:
    using QObject::QObject;
    ~HeldKeyRule() override {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
            !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!key->isAutoRepeat()) {
            if (type == QEvent::KeyRelease)
                m_pressedIn.remove(key->key());
            else
                m_pressedIn.insert(key->key(), window);
            return false;
        }
        const auto pressed = m_pressedIn.constFind(key->key());
        if (pressed != m_pressedIn.cend() && pressed.value() == window)
            return false;
        // A repeat taken by the widget, so that no shortcut takes it either; then dropped.
        event->accept();
        return true;
    }

private:
    QHash<int, QPointer<const QWidget>> m_pressedIn;
};

} // namespace

void InstallHeldKeyRule(QObject* owner) {
    qApp->installEventFilter(new HeldKeyRule(owner));
}

void InstallWheelFocusRule(QObject* owner) {
    auto* rule = new WheelFocusRule(owner);
    qApp->installEventFilter(rule);
    for (QWidget* widget : QApplication::allWidgets())
        WheelFocusRule::Apply(widget);
}

} // namespace platform
