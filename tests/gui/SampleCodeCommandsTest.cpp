#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <string>

#include "GuiSupport.h"
#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"

// Code and Code All, driven through the main window's buttons, with the current directory in a
// temporary folder so that "SampleCode.cpp" lands there.
class SampleCodeCommandsTest : public QObject {
    Q_OBJECT

    enum Item { Basic = 1, Adv = 2, Home = 3, Speed = 4, Event = 5 };

    QTemporaryDir m_dir;
    QString m_oldCwd;

    static void DefineAxes(int count) {
        auto& map = g_ZelBuffer.MotDevMap;
        map = {};
        int first = 0;
        while (count > 0) {
            auto& it = map.Items[map.nNumDevs++];
            const int n = std::min(count, 8);
            it.wDevId = 0xC804;
            it.nNumAxes = static_cast<uint16_t>(n);
            it.nFirstAxis = static_cast<uint16_t>(first);
            first += n;
            count -= n;
        }
    }
    static void ShowPage(TfrmMain& w, Item item, int axis) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(2)->child(item));
        w.ListView1()->clearSelection();
        if (axis >= 0)
            w.ListView1()->topLevelItem(axis)->setSelected(true);
    }
    static void Click(TfrmMain& w, const char* button) {
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    static std::string ReadSampleCode() {
        QFile f(QStringLiteral("SampleCode.cpp"));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }
    // What the section writers give for the listed sections (their bytes are proven by the unit tests).
    static std::string Sections(std::initializer_list<std::pair<CodeSection, int>> list) {
        std::FILE* f = std::tmpfile();
        for (auto [s, axis] : list)
            WriteCodeSection(f, g_ZelBuffer, s, axis);
        std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        out.resize(std::fread(out.data(), 1, out.size(), f));
        std::fclose(f);
        return out;
    }
    static std::vector<std::pair<CodeSection, int>> AllFive(int axis) {
        std::vector<std::pair<CodeSection, int>> v;
        for (CodeSection s : kCodeAllOrder)
            v.emplace_back(s, axis);
        return v;
    }
    static std::string Sections(const std::vector<std::pair<CodeSection, int>>& list) {
        std::string out;
        for (auto [s, axis] : list)
            out += Sections({{s, axis}});
        return out;
    }

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        QVERIFY(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }
    void init() { QFile::remove(QStringLiteral("SampleCode.cpp")); }

    void codeWritesTheSectionOfThePageOnView() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(4);
        g_ZelBuffer.AxisData[3].VelIni = 12.5;
        ShowPage(w, Speed, 3);
        Click(w, "btnCode");
        QCOMPARE(
            ReadSampleCode(),
            "\n/" + std::string(82, '*') + "\n*" + std::string(27, ' ') + "Speed Setup (Axis 3)" +
                std::string(30, ' ') + "\n" + std::string(82, '*') + "/\n" +
                "qmxCfgSetSpeedRange (3, 655350); // Max Speed: The unit of value is always PPS\n"
                "qmxSxOptSetIniSpeed (3, 12.5); // Initial speed\n"
                "qmxCfgSetSpeedPattern (3, qmSMODE_S, 10000, 100000, 100000); // Speed Mode, Work speed, "
                "Accel, Decel\n");
        QCOMPARE(desk.editorOpened, std::vector<QString>{QStringLiteral("SampleCode.cpp")});
        QVERIFY(desk.boxes.empty());
    }

    void codeAllWritesFiveSectionsInFixedOrder() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(4);
        g_ZelBuffer.AxisData[2].VMode = 0; // the speed page's constant mode next to the home S-curve
        g_ZelBuffer.AxisData[2].HomeVMode = 2;
        ShowPage(w, Event, 2);
        Click(w, "btnCodeAll");
        const std::string text = ReadSampleCode();
        QCOMPARE(text, Sections(AllFive(2)));
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 5 * 4 + 45);
        QVERIFY(text.find("qmxHomeSetSpeedPattern (2, qmSMODE_S,") != std::string::npos);
        QVERIFY(text.find("qmxCfgSetSpeedPattern (2, qmSMODE_C,") != std::string::npos);
        QCOMPARE(desk.editorOpened.size(), size_t(1));
    }

    void toAllServesEveryDefinedAxisAxisAfterAxis() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(2);
        ShowPage(w, Adv, 1);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCodeAll");
        auto expected = AllFive(0);
        for (auto s : AllFive(1))
            expected.push_back(s);
        QCOMPARE(ReadSampleCode(), Sections(expected));

        Click(w, "btnCode"); // only the advanced I/O page is on view
        QCOMPARE(ReadSampleCode(), Sections({{CodeSection::AdvancedIo, 0}, {CodeSection::AdvancedIo, 1}}));
    }

    void toAllStopsAtTheLastAxisRecord() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(80);
        ShowPage(w, Event, 0);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCode");
        std::vector<std::pair<CodeSection, int>> expected;
        for (int a = 0; a < 64; ++a)
            expected.emplace_back(CodeSection::EventMask, a);
        QCOMPARE(ReadSampleCode(), Sections(expected));
    }

    void noAxisGivesAnEmptyFileAndStillOpensIt() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(0);
        ShowPage(w, Basic, -1);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCodeAll");
        QCOMPARE(ReadSampleCode(), std::string());
        w.chkApplyToAll()->setChecked(false);
        Click(w, "btnCode"); // no selected axis
        QCOMPARE(ReadSampleCode(), std::string());
        QCOMPARE(desk.editorOpened.size(), size_t(2));
        QVERIFY(desk.boxes.empty());
    }

    void anExistingFileIsReplacedNotAppended() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        {
            QFile old(QStringLiteral("SampleCode.cpp"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(20000, 'x'));
        }
        ShowPage(w, Event, 0);
        Click(w, "btnCode");
        QCOMPARE(ReadSampleCode(), Sections({{CodeSection::EventMask, 0}}));
    }

    void aFileThatCannotBeCreatedIsReported() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        ShowPage(w, Basic, 0);
        // A folder in the file's place cannot be opened for writing, whoever runs the test.
        QVERIFY(QDir().mkdir(QStringLiteral("SampleCode.cpp")));
        Click(w, "btnCode");
        Click(w, "btnCodeAll");
        QVERIFY(QDir().rmdir(QStringLiteral("SampleCode.cpp")));
        QCOMPARE(desk.boxes.size(), size_t(2));
        for (const RecordedBox& box : desk.boxes) {
            QCOMPARE(box.text, QStringLiteral("Fail to create temporary file"));
            QCOMPARE(box.caption, QStringLiteral("File Error"));
            QVERIFY(box.icon == platform::Icon::Stop);
            QVERIFY(box.buttons == platform::Buttons::OK);
        }
        QVERIFY(desk.editorOpened.empty());
    }

    void aFileCutShortIsReportedAndNotOpened() {
        // Writes into /dev/full fail as on a full disk.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), QStringLiteral("SampleCode.cpp")));
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(2);
        ShowPage(w, Basic, 0);
        Click(w, "btnCodeAll");
        QVERIFY(QFile::remove(QStringLiteral("SampleCode.cpp")));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text,
                 QStringLiteral("Fail to write \"SampleCode.cpp\": No space left on device"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(desk.editorOpened.empty());
    }

    // Where the desktop cannot open the file, a box tells where it was written.
    void aFileTheDesktopCannotOpenIsNamed() {
        ScriptedDesktop desk;
        desk.editorOpens = false;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        ShowPage(w, Basic, 0);
        Click(w, "btnCode");
        Click(w, "btnCodeAll");
        QCOMPARE(desk.editorOpened.size(), size_t(2));
        QCOMPARE(desk.boxes.size(), size_t(2));
        const QString full = QDir::current().absoluteFilePath(QStringLiteral("SampleCode.cpp"));
        for (const RecordedBox& box : desk.boxes) {
            QCOMPARE(box.text,
                     QStringLiteral("The sample code was written to\n%1\nbut the desktop could not open it.")
                         .arg(full));
            QCOMPARE(box.caption, QStringLiteral("Information"));
            QVERIFY(box.icon == platform::Icon::Information);
        }
    }

    // The desktop's opener itself: missing, failing, or opening the file.
    void theDesktopsOpenerIsWatched() {
        const QByteArray oldPath = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        qputenv("PATH", bin.path().toLocal8Bit());
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        const QString seen = bin.filePath(QStringLiteral("seen"));
        const auto writeOpener = [&](int status) {
            QFile f(opener);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(
                QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(seen).arg(status).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        int failures = 0;
        const auto open = [&] {
            platform::OpenInEditor(QStringLiteral("SampleCode.cpp"), [&] { ++failures; });
        };

        open(); // no opener at all
        QCOMPARE(failures, 1);

        writeOpener(3); // no method available for this file
        open();
        QTRY_COMPARE(failures, 2);
        QFile got(seen);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll().trimmed(),
                 QDir::current().absoluteFilePath(QStringLiteral("SampleCode.cpp")).toLocal8Bit());

        writeOpener(0);
        QFile::remove(seen);
        open();
        QTRY_VERIFY(QFile::exists(seen));
        QTest::qWait(100);
        QCOMPARE(failures, 2);
    }
};

QTEST_MAIN(SampleCodeCommandsTest)
#include "SampleCodeCommandsTest.moc"
