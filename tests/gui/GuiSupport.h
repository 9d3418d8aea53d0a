// Shared support for widget tests: records every message box and file dialog and answers them from a
// script, and fails the test on any Qt warning.
#pragma once

#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QTreeWidget>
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
            return true;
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
};

// Call first in initTestCase(): any Qt warning fails the test.
inline void FailOnAnyWarning() {
    QStandardPaths::setTestModeEnabled(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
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
