// The services the windows rely on from the desktop: message boxes, file dialogs, number conversion
// with its conversion error, the standard exception box, directories, the text editor, debug output and
// 8-bit text. Every dialog goes through one replaceable hook so tests can answer it and record it.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QStyle>
#include <functional>
#include <optional>
#include <stdexcept>

class QComboBox;
class QWidget;

namespace platform {

enum class Icon { None, Information, Question, Warning, Stop };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
// The answers a box can give; the values match the usual dialog result codes.
enum Answer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal box owned by `owner` and returns the button pressed.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
               Buttons buttons = Buttons::OK);

struct BoxRequest {
    QWidget* owner;
    QString text;
    QString caption;
    Icon icon;
    Buttons buttons;
};
using MessageBoxHook = std::function<int(const BoxRequest&)>;
// Replaces every message box (and the exception box) of the program; an empty hook restores the real box.
void SetMessageBoxHook(MessageBoxHook hook);

// File dialogs. A cancelled dialog gives nullopt.
struct FileDialogRequest {
    QWidget* owner;
    bool save; // save dialog (asks before overwriting) or open dialog (file must exist)
    QString title;
    QString filter;        // "Description|*.ext" as the forms give it
    QString defaultSuffix; // without the point
    QString initialPath;
    // A save dialog asks before an existing file is chosen; one that only picks a name does not.
    bool confirmOverwrite = true;
};
using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);
std::optional<QString> RunFileDialog(const FileDialogRequest& request);
// A form's filter ("Description|*.a;*.b|...") as the dialog's name filters ("Description (*.a *.b);;...").
QString DialogNameFilters(const QString& filter);

// The conversion error of the text-to-number conversions.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // The whole message, also when the text it names holds a NUL (what() ends there).
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Plain decimal with optional sign, '.' as the decimal point and an optional exponent, surrounding
// blanks allowed. Anything else (hex, inf, nan, an empty text) throws EConvertError with
// "'%s' is not a valid floating point value" or "'%s' is not a valid integer value".
double StrToFloat(const QString& text);
int StrToInt(const QString& text);

// The standard exception box: caption "ZEL Builder V2", error icon, the exception's message.
void ShowException(QWidget* owner, const std::exception& e);
void ShowException(QWidget* owner, const QString& message);

// Runs `handler` and shows any exception that leaves it in the standard exception box, so that no
// exception crosses Qt code. Returns false when one was caught.
bool Guarded(QWidget* owner, const std::function<void()>& handler);

// The directory of the program file.
QString ProgramDirectory();
// Makes ProgramDirectory() give `dir` (tests keep the configuration file in a folder of their own);
// an empty text restores the real directory.
void SetProgramDirectoryOverride(const QString& dir);
// The program's per-user data folder, created when missing (where "Default.zel2" lives).
QString SystemDirectory();

// Opens a file in the desktop's text editor (the desktop's opener, xdg-open), without a shell and
// without waiting for it. When the desktop cannot open the file (no opener, or the opener gives up),
// `onFailure` runs: at once, or once the opener has ended without success.
using EditorHook = std::function<bool(const QString& path)>; // false: the desktop could not open it
void SetEditorHook(EditorHook hook);
void OpenInEditor(const QString& path, std::function<void()> onFailure);

// The application style's standard icon of a kind, decoded once for the whole program (the style decodes
// its images again at every request).
QIcon StandardIcon(QStyle::StandardPixmap kind);

// A note for a debugger, in the logging category "zelbuilder.debugger" (off by default:
// QT_LOGGING_RULES="zelbuilder.debugger=true" shows it).
void DebugOutput(const char* text);

// 8-bit text of the document and its files (the locale's encoding, UTF-8 here).
QByteArray ToLocal8Bit(const QString& text);
QString FromLocal8Bit(const char* text);
// The text shown for an 8-bit field of `maxBytes` bytes: up to its terminator, or all its bytes.
QString FromLocal8Bit(const char* text, std::size_t maxBytes);

// A control's value goes into the document only when the user changed it: when it differs from what the
// control shows for the stored value. Bytes nobody edited (a text in another encoding, which shows with
// replacement characters; a number that its text rounds; a value no list item stands for) stay as
// they are, whatever refreshes, hand-overs and saves collect the control.
//
// Stores `text` into an 8-bit field of `fieldSize` bytes (cut to fit at a character boundary, with its
// terminator) unless it is the text FromLocal8Bit shows for the field. True when it stored.
bool StoreEditedText8(char* field, std::size_t fieldSize, const QString& text);
template <std::size_t N> bool StoreEditedText8(char (&field)[N], const QString& text) {
    return StoreEditedText8(field, N, text);
}
// The item a list shows for a stored value: its index, or -1 (no item) when the list has no such item.
// A list whose current item is this one holds no choice of the user's.
int ShownItem(const QComboBox* list, long value);

} // namespace platform
