// Shared support for widget tests: records every message box and file dialog and answers them from a
// script, and fails the test on any Qt warning.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Platform.h"

struct RecordedBox {
    QString text;
    QString caption;
    platform::Icon icon;
    platform::Buttons buttons;
};

// Installs itself as the message-box, file-dialog and editor hook for its lifetime.
class ScriptedDesktop {
public:
    ScriptedDesktop() {
        platform::SetMessageBoxHook([this](const platform::BoxRequest& r) {
            boxes.push_back({r.text, r.caption, r.icon, r.buttons});
            if (!answers.empty()) {
                const int a = answers.front();
                answers.pop_front();
                return a;
            }
            return r.buttons == platform::Buttons::YesNo ? int(platform::IDNO) : int(platform::IDOK);
        });
        platform::SetFileDialogHook([this](const platform::FileDialogRequest& r) -> std::optional<QString> {
            dialogs.push_back(r);
            if (fileNames.empty())
                return std::nullopt;
            const bool chosen = fileNames.front().has_value();
            const QString name = chosen ? *fileNames.front() : QString();
            fileNames.pop_front();
            if (!chosen)
                return std::nullopt;
            return name;
        });
        platform::SetEditorHook([this](const QString& path) {
            editorOpened.push_back(path);
            return editorOpens;
        });
    }
    ~ScriptedDesktop() {
        platform::SetMessageBoxHook({});
        platform::SetFileDialogHook({});
        platform::SetEditorHook({});
    }
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    std::vector<RecordedBox> boxes;
    std::deque<int> answers; // next answers of message boxes
    std::vector<platform::FileDialogRequest> dialogs;
    std::deque<std::optional<QString>> fileNames; // next file-dialog results (nullopt: cancelled)
    std::vector<QString> editorOpened;
    bool editorOpens = true; // false: the desktop cannot open the files it is given
};

// Turns the mouse wheel over the middle of `widget`, one notch per step: towards the user ("down") for a
// positive count, away for a negative one. The events come as the window system's do, to the widget
// under the pointer, which passes on to its parents what it refuses.
inline void TurnWheel(QWidget* widget, int notches) {
    const QPointF pos = QRectF(widget->rect()).center();
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Straight to the application, as the window system's events come (sendEvent would make it one
        // of the program's own, which goes to no parent).
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(widget, &event);
    }
}

// Whether an edit shows the start of its text: its cursor stands at the start and, once painted, at the
// left of the field, so the first characters are the ones in view.
inline bool ShowsItsStart(QLineEdit* edit) {
    [[maybe_unused]] const QPixmap painted = edit->grab(); // the field scrolls its text as it paints
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return edit->cursorPosition() == 0 && cursor.left() < edit->fontMetrics().averageCharWidth();
}
// Whether an edit's text is wider than the field that shows it.
inline bool TextOverflows(const QLineEdit* edit) {
    return edit->fontMetrics().horizontalAdvance(edit->text()) > edit->contentsRect().width();
}

namespace guisupport_detail {

inline QtMessageHandler g_testLogHandler = nullptr; // Qt Test's own handler, which logs every message

// The offscreen platform has no window manager to hand a window's size limits to; it says so for every
// dialog the framework sizes (a message box, for one). That is the platform's remark, not ours.
inline bool IsOffscreenPlatformRemark(const QString& text) {
    return QGuiApplication::platformName() == QLatin1String("offscreen") &&
           text == QLatin1String("This plugin does not support propagateSizeHints()");
}

// Qt Test forgets its fail-on-warning patterns after every test function. Each warning therefore arms
// the pattern for itself just before Qt Test sees it: Qt Test then fails the test function the warning
// came up in, unless the test expects the message (QTest::ignoreMessage). A critical message fails it
// outright.
inline void FailOnWarningHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && !IsOffscreenPlatformRemark(text))
        QTest::failOnWarning(
            QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(text))));
    g_testLogHandler(type, context, text);
    if (type == QtCriticalMsg)
        QTest::qFail(qPrintable(QStringLiteral("Received a critical message: ") + text), context.file,
                     context.line);
}

} // namespace guisupport_detail

// Call first in initTestCase(): from then on, any Qt warning fails the test function it comes up in.
inline void FailOnAnyWarning() {
    QStandardPaths::setTestModeEnabled(true);
    const QtMessageHandler previous = qInstallMessageHandler(guisupport_detail::FailOnWarningHandler);
    if (previous != guisupport_detail::FailOnWarningHandler)
        guisupport_detail::g_testLogHandler = previous;
}

// A click on the caption of a check box, just past its tick mark, where a user clicks: a box wider than
// its caption takes no click in the empty room beside it.
inline void ClickCaption(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() + 4, box->height() / 2));
}
