// The document commands of the main window: New, Open, Save, Save As, Apply All and Convert.
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "axispages/TfrmMotSetGen.h"
#include "axispages/TfrmTitleMot.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmMotDevMap.h"
#include "document/Converter.h"
#include "document/Text8.h"
#include "document/ZelFile.h"
#include "mainwindow/LibraryCalls.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"
#include "platform/FormLook.h"
#include "platform/Platform.h"
#include "platform/QmxGuard.h"
#include "ui_TfrmMain.h"

namespace {

const QString kZelFilter = QStringLiteral("ZEL File (Ver 2)|*.zel2");

QString Path8(const std::string& path) {
    return platform::FromLocal8Bit(path.c_str());
}

QString CannotWriteText(const std::string& path, const std::string& reason) {
    return QStringLiteral("Fail to write \"%1\"!\n%2")
        .arg(Path8(path), QString::fromLocal8Bit(reason.c_str()));
}

QString CannotOpenText(const std::string& path, const std::string& reason) {
    return QStringLiteral("Fail to open \"%1\"!\n%2")
        .arg(Path8(path), QString::fromLocal8Bit(reason.c_str()));
}

} // namespace

bool TfrmMain::IsOlderLayoutLoaded() const {
    // Every size but the current layout's is the older layout, an empty file included; before any file
    // was read there is nothing older loaded.
    return (m_bFileRead || m_nFileSize != 0) && m_nFileSize != kZelFileSize;
}

// While an older-layout file is loaded its bytes are not a document of this layout: writing or applying
// them would spread the damage (Save even over the older file itself), and editing them as device maps
// would make boards out of whatever lies at the maps' offsets.
bool TfrmMain::RefuseWhileOlderLayout(QWidget* owner) {
    if (!m_bOlderImage)
        return false;
    platform::MessageBox(owner ? owner : this, QStringLiteral("Convert to 64bit ZEL file first."),
                         QStringLiteral("Information"), platform::Icon::Information);
    return true;
}

void TfrmMain::ShowFileError(const QString& text) {
    platform::MessageBox(this, text, QStringLiteral("File Error"), platform::Icon::Stop);
}

void TfrmMain::ShowPathText(const char* path) {
    QLabel* label = ui->lblFilePath;
    const QString whole = platform::FromLocal8Bit(path);
    // The label has room for one line. A file name may hold a line break or another control character:
    // there it shows as '?', as file listings show it.
    QString shown = whole;
    for (QChar& c : shown) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    }
    // A long path keeps its start and its file name.
    platform::ShowElided(label, shown, Qt::ElideMiddle);
    label->setToolTip(whole);
}

void TfrmMain::ShowDocumentPath(const char* path) {
    ShowPathText(path);
    QPalette pal = ui->lblFilePath->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    ui->lblFilePath->setPalette(pal);
}

// The save question of New, Open and Convert (asked only for a user's command with unsaved changes).
// False when the command must stop: the user wanted to save and the document could not be written.
bool TfrmMain::AskSaveChanges(QObject* sender) {
    if (sender == nullptr || !ui->btnFileSave->isEnabled())
        return true;
    if (platform::MessageBox(this, QStringLiteral("Save changes?"), QStringLiteral("File Error"),
                             platform::Icon::Question, platform::Buttons::YesNo) != platform::IDYES)
        return true;
    return SaveDocument();
}

std::optional<std::string> TfrmMain::ChooseFile(bool save, const QString& title) {
    QString initial;
    if (g_szZelFilePath[0] != '\0')
        initial = QFileInfo(platform::FromLocal8Bit(g_szZelFilePath)).absolutePath();
    const std::optional<QString> name =
        platform::RunFileDialog({this, save, title, kZelFilter, QStringLiteral("zel2"), initial});
    if (!name)
        return std::nullopt;
    const QByteArray bytes = platform::ToLocal8Bit(*name);
    // The document path holds at most 259 bytes; a longer one would name another file once cut.
    if (bytes.size() > kMaxPathChars) {
        ShowFileError(
            QStringLiteral("The path is too long (at most %1 bytes):\n%2").arg(kMaxPathChars).arg(*name));
        return std::nullopt;
    }
    return bytes.toStdString();
}

// The file New, Open and Convert work on: for the user's command, the save question and then the file
// dialog (nullopt when the command stops there); for the first tick's call, without a sender, the current
// document path.
std::optional<std::string> TfrmMain::CommandPath(QObject* sender, bool save, const QString& title) {
    if (sender == nullptr)
        return std::string(g_szZelFilePath);
    if (!AskSaveChanges(sender))
        return std::nullopt;
    return ChooseFile(save, title);
}

void TfrmMain::FillMapsFromInstalled(TZelData_V2& image) {
    // The device-map pages know the installed boards; each fills its map of the image.
    m_frmMotDevMap->ResetWithInstalled(&image.MotDevMap);
    m_frmDioDevMap->ResetWithInstalled(&image.DioDevMap);
}

// Puts a document that was just written to its file in place of the open one: the image, its maps in
// the library (before the pages ask the library about their axes), the path, the label and the pages.
void TfrmMain::AdoptDocument(const TZelData_V2& image, const std::string& path) {
    g_ZelBuffer = image;
    libcall::HandMapsOver(2);
    StoreText8(g_szZelFilePath, path);
    ShowDocumentPath(g_szZelFilePath);
    RefreshAllPages();
}

void TfrmMain::btnFileNewClick(QObject* sender) {
    const std::optional<std::string> chosen = CommandPath(sender, true, QStringLiteral("New ZEL2 File"));
    if (!chosen)
        return;
    const std::string& path = *chosen;

    // The new document is made aside and replaces the open one only once its file is written, so a New
    // that fails leaves the document, the maps the library holds, the path and the pages as they were.
    auto fresh = std::make_unique<TZelData_V2>();
    ::ResetZelStructure(*fresh);
    FillMapsFromInstalled(*fresh);
    std::string reason;
    if (!WriteZelFile(path, *fresh, &reason)) {
        ShowFileError(CannotWriteText(path, reason));
        return;
    }
    m_bOlderImage = false;
    AdoptDocument(*fresh, path);
}

void TfrmMain::btnFileOpenClick(QObject* sender) {
    const std::optional<std::string> chosen = CommandPath(sender, false, QStringLiteral("Open ZEL2 File"));
    if (!chosen)
        return;
    const std::string& path = *chosen;

    long size = 0;
    std::string reason;
    if (ReadZelFile(path, g_ZelBuffer, &size, &reason) != ZelReadResult::Ok) {
        ShowFileError(CannotOpenText(path, reason));
        // The first tick's path was taken as the document's before it was read. A file that could not be
        // read is not the document's file: nothing is saved to it until a document is opened, created or
        // saved under a name. The configuration still remembers it.
        if (sender == nullptr) {
            m_strUnopenedPath = path;
            g_szZelFilePath[0] = '\0';
        }
        return;
    }
    m_nFileSize = size;
    m_bFileRead = true;
    m_bOlderImage = size != kZelFileSize;
    if (size == kZelFileSize) {
        ui->btnConvert->setEnabled(false);
    } else {
        ui->btnConvert->setEnabled(true);
        m_strConvSrcPath = path;
    }
    StoreText8(g_szZelFilePath, path);
    ShowDocumentPath(g_szZelFilePath);
    if (size == kZelFileSize) {
        libcall::HandMapsOver(2);
        RefreshAllPages();
    }
}

bool TfrmMain::SaveDocument() {
    if (g_szZelFilePath[0] == '\0') {
        ShowFileError(QStringLiteral("No file was opened!"));
        return true;
    }
    if (RefuseWhileOlderLayout())
        return true;
    // Hidden pages were collected when they were hidden; the page on view is collected now.
    if (!m_frmTitleMot->isHidden())
        m_frmTitleMot->GetUiAll();
    if (!m_frmMotSetGen->isHidden())
        m_frmMotSetGen->GetUiAll();
    std::string reason;
    if (!WriteZelFile(g_szZelFilePath, g_ZelBuffer, &reason)) {
        ShowFileError(CannotWriteText(g_szZelFilePath, reason));
        return false;
    }
    ui->btnFileSave->setEnabled(false);
    return true;
}

void TfrmMain::btnFileSaveClick(QObject*) {
    (void)SaveDocument();
}

void TfrmMain::btnFileSaveAsClick(QObject*) {
    if (RefuseWhileOlderLayout())
        return;
    const auto chosen = ChooseFile(true, QStringLiteral("Save As..."));
    if (!chosen)
        return;
    m_frmMotDevMap->GetUiAll();
    m_frmDioDevMap->GetUiAll();
    m_frmTitleMot->GetUiAll();
    m_frmMotSetGen->GetUiAll();
    std::string reason;
    if (!WriteZelFile(*chosen, g_ZelBuffer, &reason)) {
        ShowFileError(CannotWriteText(*chosen, reason));
        return;
    }
    StoreText8(g_szZelFilePath, *chosen);
    ShowPathText(g_szZelFilePath);
    ui->btnFileSave->setEnabled(false);
}

void TfrmMain::btnApplyAllClick(QObject*) {
    if (g_szZelFilePath[0] == '\0') {
        ShowFileError(QStringLiteral("No file was opened!"));
        return;
    }
    if (RefuseWhileOlderLayout())
        return;
    if (!platform::RequireQmx(this, qmxAdvInitFromZelBuffer, qmxErrShowLast))
        return;
    // The image as it stands: no page is collected first.
    if (qmxAdvInitFromZelBuffer(&g_ZelBuffer) == 0)
        platform::MessageBox(this, QStringLiteral("All ZEL properties are applied successfully!"),
                             QStringLiteral("Message"), platform::Icon::None);
    else
        (void)qmxErrShowLast(static_cast<QWidget*>(this));
}

void TfrmMain::btnConvertClick(QObject* sender) {
    const std::optional<std::string> chosen = CommandPath(sender, true, QStringLiteral("New ZEL2 File"));
    if (!chosen)
        return;
    const std::string& dst = *chosen;

    // The source is read and the result written before anything else changes, so a failure leaves the
    // document, the maps the library holds, the pages and the buttons as they were.
    const ConvertFileResult r = ConvertOlderFile(m_strConvSrcPath, dst);
    switch (r.status) {
    case ConvertStatus::Ok:
        break;
    case ConvertStatus::SameFile:
        ShowFileError(
            QStringLiteral("Cannot convert \"%1\" into itself.\nChoose another file name.").arg(Path8(dst)));
        return;
    case ConvertStatus::CannotOpenSource:
        ShowFileError(CannotOpenText(m_strConvSrcPath, r.reason));
        return;
    case ConvertStatus::NotOlderLayout:
        ShowFileError(QStringLiteral("Cannot convert \"%1\":\nit is not an older-layout file.")
                          .arg(Path8(m_strConvSrcPath)));
        return;
    case ConvertStatus::CannotWriteDestination:
        ShowFileError(CannotWriteText(dst, r.reason));
        return;
    }

    // The result is taken from the bytes the destination was given, as a read of it would take them: the
    // file was written whole, and a destination the user may write but not read loses nothing.
    auto converted = std::make_unique<TZelData_V2>();
    ::ResetZelStructure(*converted);
    LoadZelBytes(r.written, *converted);
    const long size = static_cast<long>(r.written.size());

    platform::MessageBox(this,
                         r.okCount == kConvCountedReads ? QStringLiteral("Conversion success!")
                                                        : QStringLiteral("Conversion Failure!"),
                         QStringLiteral("Conversion Result"), platform::Icon::None);
    m_nFileSize = size;
    m_bFileRead = true;
    m_bOlderImage = size != kZelFileSize;
    ui->btnConvert->setEnabled(size != kZelFileSize);
    AdoptDocument(*converted, dst);
}
