// Code and Code All: the main window's commands that write "SampleCode.cpp" and open it in the editor.
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "axispages/TfrmMotSetAdv.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetEvent.h"
#include "axispages/TfrmMotSetHome.h"
#include "axispages/TfrmMotSetSpeed.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

namespace {

constexpr char kSampleCodeFile[] = "SampleCode.cpp";

template <class Page> void Generate(Page* page, bool allPages, std::FILE* file, int axis) {
    if (page && (allPages || !page->isHidden()))
        page->GenerateCode(file, axis);
}

// Writes the sections of the page on view (or of all five pages) for the selected axis, or with "To All"
// for every defined axis, axis after axis. The file is replaced, never appended to.
void WriteSampleCode(TfrmMain& w, bool allPages) {
    std::FILE* file = std::fopen(kSampleCodeFile, "w");
    if (!file) {
        platform::MessageBox(&w, QStringLiteral("Fail to create temporary file"),
                             QStringLiteral("File Error"), platform::Icon::Stop, platform::Buttons::OK);
        return;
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
    // A file cut short (a full disk, say) is reported rather than opened as if it were complete.
    const bool writeFailed = std::ferror(file) != 0;
    const int writeErrno = errno;
    const bool closeFailed = std::fclose(file) != 0;
    if (writeFailed || closeFailed) {
        platform::MessageBox(
            &w,
            QStringLiteral("Fail to write \"%1\": %2")
                .arg(QString::fromLatin1(kSampleCodeFile),
                     QString::fromLocal8Bit(std::strerror(writeFailed ? writeErrno : errno))),
            QStringLiteral("File Error"), platform::Icon::Stop, platform::Buttons::OK);
        return;
    }
    // Where the desktop cannot open it, the user is told where the file is.
    const QString written = QFileInfo(QString::fromLatin1(kSampleCodeFile)).absoluteFilePath();
    platform::OpenInEditor(QString::fromLatin1(kSampleCodeFile), [owner = QPointer<TfrmMain>(&w), written] {
        if (owner)
            platform::MessageBox(
                owner,
                QStringLiteral("The sample code was written to\n%1\nbut the desktop could not open it.")
                    .arg(written),
                QStringLiteral("Information"), platform::Icon::Information, platform::Buttons::OK);
    });
}

} // namespace

void TfrmMain::btnCodeClick(QObject*) {
    WriteSampleCode(*this, false);
}

void TfrmMain::btnCodeAllClick(QObject*) {
    WriteSampleCode(*this, true);
}
