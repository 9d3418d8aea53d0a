// The forms' file filters ("Description|*.ext|...") as the file dialog's name filters.
#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace {

TEST(DialogNameFilters, ShowEveryDescriptionOnceWithItsPatterns) {
    const struct {
        const char* form;
        const char* dialog;
    } cases[] = {
        {"ZEL File (Ver 2)|*.zel2", "ZEL File (Ver 2) (*.zel2)"},
        // A description that already names its patterns is shown as it stands.
        {"Log file (*.log)|*.log|Text file (*.txt)|*.txt|All files (*.*)|*.*",
         "Log file (*.log);;Text file (*.txt);;All files (*.*)"},
        {"Pictures|*.png;*.bmp", "Pictures (*.png *.bmp)"},
        {"Pictures (*.png;*.bmp)|*.png;*.bmp", "Pictures (*.png;*.bmp)"},
        {"Odd (*.txt)|*.log", "Odd (*.txt) (*.log)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DialogNameFilters(QString::fromUtf8(c.form)).toStdString(), c.dialog) << c.form;
}

} // namespace
