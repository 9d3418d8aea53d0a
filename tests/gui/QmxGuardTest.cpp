/*
 * Checks the guard that refuses to go on without the QMX library. Each test asserts that the guard
 * returns false and that the scripted desktop records exactly one box, both when the fake library
 * is unloaded and when it is loaded but one entry point is cleared.
 */
#include <QtTest>

#include "FakeQmx.h"
#include "GuiSupport.h"
#include "platform/QmxGuard.h"

class QmxGuardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void missingLibraryShowsTheLoadFailureBox() {
        ScriptedDesktop desk;
        FakeQmx::Unload();
        QVERIFY(!platform::RequireQmx(nullptr, qmxAdvInitFromZelBuffer));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
    }

    void loadedLibraryWithAMissingEntryIsRefusedToo() {
        ScriptedDesktop desk;
        FakeQmx fake;
        QVERIFY(platform::RequireQmx(nullptr, qmxAdvInitFromZelBuffer, qmxErrShowLast));
        // Clearing this one pointer makes the next call see a missing entry while the library
        // stays loaded; the count of one box also shows the earlier passing call raised none.
        qmxErrShowLast = nullptr;
        QVERIFY(!platform::RequireQmx(nullptr, qmxAdvInitFromZelBuffer, qmxErrShowLast));
        QCOMPARE(desk.boxes.size(), size_t(1));
    }
};

QTEST_MAIN(QmxGuardTest)
#include "QmxGuardTest.moc"
