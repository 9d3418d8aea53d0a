#include "platform/Platform.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>

#include "document/Text8.h"
#include "platform/DialogPlacement.h"

namespace platform {

namespace {
MessageBoxHook& BoxHook() {
    static MessageBoxHook hook;
    return hook;
}
FileDialogHook& DialogHook() {
    static FileDialogHook hook;
    return hook;
}
EditorHook& EditorHookRef() {
    static EditorHook hook;
    return hook;
}

// The width a window needs to show `title` whole in its title bar, with the frame's buttons beside it (an
// estimate: the title bar is the window manager's). Message boxes are at least this wide.
int TitleBarWidth(const QString& title) {
    // The desktop's font in bold stands for the title bar's; a frame's buttons (an icon, minimise,
    // maximise, close) are each about as wide as the bar is high, and the title keeps a button's width
    // of room around it.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    const int button = fm.height() + 8;
    const int wanted = fm.horizontalAdvance(title) + 5 * button;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

// The box the program shows. A Yes/No box can only be answered Yes or No: its frame is asked for a title
// alone (no close, minimise or maximise button, no window menu), and Escape and a close request that
// comes all the same (a window manager may keep its own close button) do nothing. A box with Cancel takes
// both as Cancel, an OK box as OK (the box's own rule for its escape button). A box whose owner is not on
// the screen yet (the start-up boxes) stands in the middle of the screen rather than over the owner's
// future place.
class ZelMessageBox : public QMessageBox {
public:
    ZelMessageBox(QWidget* owner, bool answerRequired)
        : QMessageBox(owner), m_answerRequired(answerRequired) {
        if (answerRequired)
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (m_answerRequired && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (m_answerRequired && clickedButton() == nullptr) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner == nullptr || !owner->isVisible()) {
            PlaceOnScreen(this);
        }
    }

private:
    bool m_answerRequired;
};

int RealMessageBox(const BoxRequest& r) {
    ZelMessageBox box(r.owner, r.buttons == Buttons::YesNo);
    box.setWindowTitle(r.caption);
    // A message can carry a path or a name the user chose; it is shown as the text it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(r.text);
    switch (r.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // The first button is the default one (Enter), as the desktop's own boxes have it.
    switch (r.buttons) {
    case Buttons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The box holds its title: a window manager cuts a title that its title bar has no room for.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        const int inside = TitleBarWidth(r.caption) - m.left() - m.right();
        grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    box.exec();
    // Every button answers for itself; a box closed without one (only possible where Escape has no
    // button to press) counts as that box's Escape answer.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return r.buttons == Buttons::OK ? IDOK : IDCANCEL;
    }
}

std::optional<QString> RealFileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(r.owner, r.title, r.initialPath, DialogNameFilters(r.filter));
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(r.defaultSuffix);
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

// Strict decimal: [blanks][sign]digits[.digits][(e|E)[sign]digits][blanks], at least one digit.
bool ParseDecimal(const QString& text, bool allowFraction, double* out) {
    const QByteArray s = text.trimmed().toLatin1();
    if (s.isEmpty() || text.trimmed().size() != s.size())
        return false;
    int i = 0;
    const int n = s.size();
    if (s[i] == '+' || s[i] == '-')
        ++i;
    int digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (allowFraction && i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (allowFraction && i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // The text is a valid decimal now; a value too small for a double becomes the nearest one (zero or
    // a subnormal), one too large for it is no number that can be stored.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    const double v = ::strtod_l(s.constData(), nullptr, cLocale);
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}
} // namespace

QString DialogNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& patterns = parts[i + 1];
        // The dialog shows the whole name filter; a description that names its patterns already keeps
        // them once.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out << description;
        else
            out << QStringLiteral("%1 (%2)").arg(description, QString(patterns).replace(';', ' '));
    }
    return out.join(QStringLiteral(";;"));
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    const BoxRequest r{owner, text, caption, icon, buttons};
    if (BoxHook())
        return BoxHook()(r);
    return RealMessageBox(r);
}

void SetMessageBoxHook(MessageBoxHook hook) {
    BoxHook() = std::move(hook);
}

void SetFileDialogHook(FileDialogHook hook) {
    DialogHook() = std::move(hook);
}

std::optional<QString> RunFileDialog(const FileDialogRequest& request) {
    if (DialogHook())
        return DialogHook()(request);
    return RealFileDialog(request);
}

double StrToFloat(const QString& text) {
    double v = 0;
    if (!ParseDecimal(text, true, &v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

int StrToInt(const QString& text) {
    double v = 0;
    if (!ParseDecimal(text, false, &v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<int>(v);
}

QIcon StandardIcon(QStyle::StandardPixmap kind) {
    // Kept for the life of the process: the icons must outlive every window, and the application too
    // (a pixmap may not be freed once the application is gone).
    static auto* const icons = new QHash<int, QIcon>;
    auto it = icons->find(kind);
    if (it == icons->end())
        it = icons->insert(kind, QApplication::style()->standardIcon(kind));
    return *it;
}

void ShowException(QWidget* owner, const QString& message) {
    MessageBox(owner, message, QStringLiteral("ZEL Builder V2"), Icon::Stop, Buttons::OK);
}

void ShowException(QWidget* owner, const std::exception& e) {
    if (const auto* convert = dynamic_cast<const EConvertError*>(&e))
        ShowException(owner, convert->Message());
    else
        ShowException(owner, QString::fromLocal8Bit(e.what()));
}

bool Guarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ShowException(owner, e);
    } catch (...) {
        ShowException(owner, QString());
    }
    return false;
}

namespace {
QString& ProgramDirectoryOverride() {
    static QString dir;
    return dir;
}
} // namespace

QString ProgramDirectory() {
    const QString& dir = ProgramDirectoryOverride();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

void SetProgramDirectoryOverride(const QString& dir) {
    ProgramDirectoryOverride() = dir;
}

QString SystemDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

void SetEditorHook(EditorHook hook) {
    EditorHookRef() = std::move(hook);
}

void OpenInEditor(const QString& path, std::function<void()> onFailure) {
    if (EditorHookRef()) {
        if (!EditorHookRef()(path) && onFailure)
            onFailure();
        return;
    }
    // The desktop's opener for the file; no shell is involved. Where the desktop has no handler the
    // opener ends with a failure status (or, without a desktop session, runs the editor until it is
    // closed): the process is watched, not waited for. One still running when the program ends is left
    // to run.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (onFailure)
            onFailure();
        return;
    }
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(onFailure));
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && *report)
                             (*report)();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        if (*report)
            (*report)();
        process->deleteLater();
    });
    process->start();
}

// The program's notes for a debugger: off unless QT_LOGGING_RULES turns "zelbuilder.debugger" on, so that
// they never land on a user's terminal.
Q_LOGGING_CATEGORY(lcDebugOutput, "zelbuilder.debugger", QtWarningMsg)

void DebugOutput(const char* text) {
    qCDebug(lcDebugOutput, "%s", text);
}

QByteArray ToLocal8Bit(const QString& text) {
    return text.toLocal8Bit();
}

QString FromLocal8Bit(const char* text) {
    return QString::fromLocal8Bit(text);
}

QString FromLocal8Bit(const char* text, std::size_t maxBytes) {
    const void* nul = std::memchr(text, '\0', maxBytes);
    const qsizetype len = nul ? static_cast<const char*>(nul) - text : static_cast<qsizetype>(maxBytes);
    return QString::fromLocal8Bit(text, len);
}

bool StoreEditedText8(char* field, std::size_t fieldSize, const QString& text) {
    if (text == FromLocal8Bit(field, fieldSize))
        return false;
    const QByteArray bytes = ToLocal8Bit(text);
    StoreText8(field, fieldSize, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
}

int ShownItem(const QComboBox* list, long value) {
    return value >= 0 && value < list->count() ? static_cast<int>(value) : -1;
}

} // namespace platform
