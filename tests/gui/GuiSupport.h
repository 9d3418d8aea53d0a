// Shared support for widget tests: records every message box and file dialog and answers them from a
// script, and fails the test on any Qt warning.
#pragma once

#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTest>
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
    std::deque<int> answers;                       // next answers of message boxes
    std::vector<platform::FileDialogRequest> dialogs;
    std::deque<std::optional<QString>> fileNames;  // next file-dialog results (nullopt: cancelled)
    std::vector<QString> editorOpened;
    bool editorOpens = true; // false: the desktop cannot open the files it is given
};

// Call first in initTestCase(): any Qt warning fails the test.
inline void FailOnAnyWarning() {
    QStandardPaths::setTestModeEnabled(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}
