// Support for the main window's tests: a private program directory (for "ZelBuilder.cfg") and system
// directory (for "Default.zel2"), a window whose timer does not tick on its own, and document files.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeQmx.h"
#include "GuiSupport.h"
#include "document/ZelData.h"
#include "document/ZelFile.h"
#include "mainwindow/LibraryCalls.h"
#include "mainwindow/TfrmMain.h"
#include "mainwindow/ZelConfig.h"
#include "motionlib/QmxBinding.h"
#include "platform/Library.h"
#include "platform/Platform.h"

namespace mainwin_test {

// Gives the test run a system directory of its own (tests of the normal and the sanitizer build may run
// at once) and removes it at the end.
inline void UsePrivateSystemDirectory(const char* name) {
    QCoreApplication::setApplicationName(
        QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
}
inline void RemovePrivateSystemDirectory() {
    QDir(platform::SystemDirectory()).removeRecursively();
}

// A test process that drives the real stand-in library found beside it, on the library's built-in
// machine, with a per-user data folder of its own.
inline void UseRealLibrary(const char* name) {
    UsePrivateSystemDirectory(name);
    ::unsetenv("QMXSDK_SIM_BOARDS");
    libcall::SetBinder({}); // the program's own binding: libQmxSDK.so beside the test
}

// The stand-in library's own controls (its header cannot be included here: its entry points carry the
// names of the program's binding variables). A text: the journal of calls, or the messages recorded.
inline std::string ReadLibraryText(const char* entry) {
    using TextFn = int (*)(char*, int);
    auto fn = reinterpret_cast<TextFn>(platform::GetProcAddress(g_hQmxDll, entry));
    if (!fn)
        return "<missing " + std::string(entry) + ">";
    std::string text(static_cast<size_t>(fn(nullptr, 0)) + 1, '\0');
    fn(text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}
inline std::string Journal() {
    return ReadLibraryText("qmxSimGetJournal");
}
// Empties the journal and the recorded messages.
inline void ClearJournal() {
    reinterpret_cast<void (*)()>(platform::GetProcAddress(g_hQmxDll, "qmxSimClearJournal"))();
}
// The library's message for a failure is recorded (qmxSimGetShownErrors) instead of shown in a box.
inline void RecordLibraryMessages() {
    reinterpret_cast<void (*)(int)>(platform::GetProcAddress(g_hQmxDll, "qmxSimRecordErrShow"))(1);
}

inline QString DefaultDocumentPath() {
    return platform::SystemDirectory() + QStringLiteral("/Default.zel2");
}

inline std::string S(const QString& path) {
    return platform::ToLocal8Bit(path).toStdString();
}

inline std::vector<uint8_t> ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

inline void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The bytes a document file of `image` holds.
inline std::vector<uint8_t> FileBytesOf(const TZelData_V2& image) {
    std::vector<uint8_t> out(sizeof(TZelFileHeader) + sizeof image);
    const TZelFileHeader h = CurrentFileHeader();
    std::memcpy(out.data(), &h, sizeof h);
    std::memcpy(out.data() + sizeof h, &image, sizeof image);
    return out;
}

inline std::unique_ptr<TZelData_V2> DefaultImage() {
    auto img = std::make_unique<TZelData_V2>();
    ResetZelStructure(*img);
    return img;
}

// A default image whose motion map lists boards with these axis counts, axis 0 renamed to `firstName`.
inline std::unique_ptr<TZelData_V2> ImageWithAxes(std::initializer_list<int> counts,
                                                  const char* firstName = "Axis0") {
    auto img = DefaultImage();
    int first = 0;
    for (int n : counts) {
        auto& it = img->MotDevMap.Items[img->MotDevMap.nNumDevs++];
        it.wDevId = 0xC804;
        it.nNumAxes = static_cast<uint16_t>(n);
        it.nFirstAxis = static_cast<uint16_t>(first);
        it.nSlot = -1; // not installed: what the device-map page's refresh finds for it
        first += n;
    }
    std::strncpy(img->AxisData[0].Name, firstName, sizeof img->AxisData[0].Name - 1);
    return img;
}

inline bool SameImage(const TZelData_V2& a, const TZelData_V2& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline QColor LabelColour(TfrmMain& w) {
    return w.findChild<QLabel*>(QStringLiteral("lblFilePath"))->palette().color(QPalette::WindowText);
}
// What the path label stands for: while it shows a path, the whole path (its tool tip: the text may be
// cut to fit); else its text ("Not opened").
inline QString LabelPath(TfrmMain& w) {
    const QLabel* label = w.findChild<QLabel*>(QStringLiteral("lblFilePath"));
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}
inline QPushButton* Button(TfrmMain& w, const char* name) {
    return w.findChild<QPushButton*>(QLatin1String(name));
}
inline QTimer* Timer(TfrmMain& w) {
    return w.findChild<QTimer*>(QStringLiteral("Timer1"));
}

// A main window that does not tick on its own: the tests drive Timer1Timer() themselves.
inline std::unique_ptr<TfrmMain> MakeWindow() {
    auto w = std::make_unique<TfrmMain>();
    Timer(*w)->stop();
    return w;
}

// A private program directory for the configuration file, for the life of one test.
class ProgramDir {
public:
    ProgramDir() : previous(platform::ProgramDirectory()) {
        platform::SetProgramDirectoryOverride(dir.path());
    }
    ~ProgramDir() { platform::SetProgramDirectoryOverride(previous); }
    QString CfgPath() const { return dir.filePath(QStringLiteral("ZelBuilder.cfg")); }
    void WriteCfg(const QString& lastPath) const { QVERIFY(WriteCfgFile(S(CfgPath()), S(lastPath).c_str())); }
    // The path the configuration file records ("" when the file is missing).
    QString RecordedPath() const {
        char path[260] = "";
        if (!ReadCfgFile(S(CfgPath()), path))
            return QStringLiteral("<no file>");
        return platform::FromLocal8Bit(path);
    }
    QString previous;
    QTemporaryDir dir;
};

// A folder for documents, for the life of one test.
class DocDir {
public:
    QString operator/(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace mainwin_test
