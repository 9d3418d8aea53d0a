// qmxErrShowLast inside a program that runs a QApplication: the library's message box, owned by the
// window it was given. Runs on the offscreen platform.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "qmxsdk.h"

namespace {

QStringList g_warnings;

void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform itself remarks on every dialog it sizes; that is no fault of the box.
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

TEST(QmxSdkBox, ErrShowLastShowsTheLastErrorOwnedByTheGivenWindow) {
    int argc = 1;
    char name[] = "test_qmxsdk_box";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    void* lib = ::dlopen(QMXSDK_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto reset = reinterpret_cast<decltype(&::qmxSimReset)>(::dlsym(lib, "qmxSimReset"));
    auto ercReset = reinterpret_cast<decltype(&::qmxAdvErcReset)>(::dlsym(lib, "qmxAdvErcReset"));
    auto showLast = reinterpret_cast<decltype(&::qmxErrShowLast)>(::dlsym(lib, "qmxErrShowLast"));
    ASSERT_TRUE(reset && ercReset && showLast);
    ::unsetenv("QMXSDK_SIM_BOARDS");
    ASSERT_EQ(reset(), qmOK);
    ASSERT_EQ(ercReset(40), qmERR_INVALID_AXIS);

    QWidget owner;
    owner.show();
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        parent = box->parentWidget();
        box->accept();
    });
    poll.start(10);
    qInstallMessageHandler(RecordWarnings); // from here on, any warning is the box's
    EXPECT_EQ(showLast(&owner), qmOK);
    poll.stop();

    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Motion Library Error"));
    EXPECT_EQ(text, QStringLiteral("Axis 40 is out of range (0 to 11)"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    qInstallMessageHandler(nullptr);
}

} // namespace
