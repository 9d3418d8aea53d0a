// Code and Code All: the main window's commands that write "SampleCode.cpp" and open it in the editor.
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "axispages/TfrmMotSetAdv.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetEvent.h"
#include "axispages/TfrmMotSetHome.h"
#include "axispages/TfrmMotSetSpeed.h"
#include "document/AtomicFile.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

namespace {

constexpr char kSampleCodeFile[] = "SampleCode.cpp";

template <class Page> void Generate(Page* page, bool allPages, std::FILE* file, int axis) {
    if (page && (allPages || !page->isHidden()))
        page->GenerateCode(file, axis);
}

// The sections of the page on view (or of all five pages) for the selected axis, or with "To All" for
// every defined axis, axis after axis, as text made in memory. False, with the reason, when memory ran
// out.
bool MakeSampleCode(TfrmMain& w, bool allPages, std::string& text, std::string& reason) {
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* file = ::open_memstream(&buffer, &length);
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    auto writeAxis = [&](int axis) {
        Generate(w.m_frmMotSetBasic, allPages, file, axis);
        Generate(w.m_frmMotSetHome, allPages, file, axis);
        Generate(w.m_frmMotSetSpeed, allPages, file, axis);
        Generate(w.m_frmMotSetEvent, allPages, file, axis);
        Generate(w.m_frmMotSetAdv, allPages, file, axis);
    };
    if (w.IsApplyToAll()) {
        // The document holds 64 axis records; a map that names more is served up to the 64th.
        const int n = std::min(w.GetNumDefinedAxes(), kNumAxisRecords);
        for (int axis = 0; axis < n; ++axis)
            writeAxis(axis);
    } else if (const int axis = w.GetAxisSel(); axis >= 0) {
        writeAxis(axis);
    }
    const bool made = std::ferror(file) == 0;
    const int err = errno;
    const bool closed = std::fclose(file) == 0;
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (!made || !closed) {
        reason = std::strerror(made ? errno : err);
        return false;
    }
    text.assign(buffer, length);
    return true;
}

// Writes "SampleCode.cpp" in the current folder as every file of the program is written: whole or not at
// all, and only into a regular file (or a new one), so that a FIFO or a device in its place is refused at
// once instead of being waited on. The file is replaced, never appended to.
void WriteSampleCode(TfrmMain& w, bool allPages) {
    const QString fullPath = QFileInfo(QString::fromLatin1(kSampleCodeFile)).absoluteFilePath();
    std::string text;
    std::string reason;
    WriteStep failed = WriteStep::Write;
    bool written = MakeSampleCode(w, allPages, text, reason);
    if (written) {
        const std::array<std::span<const uint8_t>, 1> parts{
            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())};
        written = WriteFileAtomic(kSampleCodeFile, parts, &reason, DefaultWriteOps(), &failed);
    }
    if (!written) {
        const QString why = QString::fromLocal8Bit(reason.c_str());
        // A file that cannot be made is named with the reason on the lines below the system's own text; a
        // file that could not be written whole (a full disk, say) is reported rather than opened, and the
        // previous one stays as it was.
        const QString message =
            failed == WriteStep::Create
                ? QStringLiteral("Fail to create temporary file\n\"%1\"\n%2").arg(fullPath, why)
                : QStringLiteral("Fail to write \"%1\": %2").arg(QString::fromLatin1(kSampleCodeFile), why);
        platform::MessageBox(&w, message, QStringLiteral("File Error"), platform::Icon::Stop,
                             platform::Buttons::OK);
        return;
    }
    // Where the desktop cannot open it, the user is told where the file is.
    platform::OpenInEditor(QString::fromLatin1(kSampleCodeFile), [owner = QPointer<TfrmMain>(&w), fullPath] {
        if (owner)
            platform::MessageBox(
                owner,
                QStringLiteral("The sample code was written to\n%1\nbut the desktop could not open it.")
                    .arg(fullPath),
                QStringLiteral("Information"), platform::Icon::Information, platform::Buttons::OK);
    });
}

} // namespace

// While an older-layout file is loaded its bytes are no document of this layout: no code is written from
// them.
void TfrmMain::btnCodeClick(QObject*) {
    if (RefuseWhileOlderLayout())
        return;
    WriteSampleCode(*this, false);
}

void TfrmMain::btnCodeAllClick(QObject*) {
    if (RefuseWhileOlderLayout())
        return;
    WriteSampleCode(*this, true);
}
