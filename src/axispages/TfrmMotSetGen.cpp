#include "axispages/TfrmMotSetGen.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>

#include "document/Text8.h"
#include "document/ZelData.h"
#include "mainwindow/TfrmMain.h"
#include "platform/FormLook.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"
#include "ui_TfrmMotSetGen.h"

namespace {
void MarkModified() {
    if (frmMain)
        frmMain->SetModified(1);
}

// Each control's value goes into the document only when it differs from what the control shows for the
// stored value (platform::StoreEditedText8): a refresh, the hand-over on hide and the saves keep bytes
// that nobody edited, such as a log path in another encoding or a level the list has no item for.
QString IntervalText(int32_t interval) {
    return QString::number(interval);
}

void StoreCheck(int32_t& field, bool checked) {
    if (checked != (field != 0))
        field = checked ? 1 : 0;
}

// The log file path as 8-bit text: at most 661 bytes, cut at a character boundary, and its terminator.
void StoreLogFile(const QString& text) {
    platform::StoreEditedText8(g_ZelBuffer.DlogFile, text);
}
} // namespace

TfrmMotSetGen::TfrmMotSetGen(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetGen>()) {
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    platform::SetGlyph(ui->btnDlogBrowse, QStyle::SP_DialogSaveButton);

    ui->spinAscInterval->SetRange(10, 1000);
    ui->spinAscInterval->SetIncrement(1);
    ui->spinAscInterval->SetPosition(50);
    ui->spinAscInterval->SetAssociate(ui->edtAscInterval);

    connect(ui->chkShowError, &QCheckBox::toggled, this, [this] { chkShowErrorClick(); });
    connect(ui->chkAscEnable, &QCheckBox::toggled, this, [this] { chkAscEnableClick(); });
    connect(ui->edtAscInterval, &QLineEdit::textChanged, this, [this] { edtAscIntervalChange(); });
    connect(ui->cmbDlogLevel, &QComboBox::activated, this, [this] { cmbDlogLevelChange(); });
    connect(ui->edtDlogFile, &QLineEdit::textChanged, this, [this] { edtDlogFileChange(); });
    connect(ui->btnDlogBrowse, &QPushButton::clicked, this, [this] { btnDlogBrowseClick(); });
    hide();
}

TfrmMotSetGen::~TfrmMotSetGen() = default;

void TfrmMotSetGen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (platform::IsNavigationShow(event))
        FormShow();
}

void TfrmMotSetGen::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmMotSetGen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (platform::IsNavigationHide(event, this))
        FormHide();
}

void TfrmMotSetGen::FormHide() {
    GetUiAll();
}

// No updating guard: a control that changes here reports it through its own handler, which finds the
// value it shows already stored.
void TfrmMotSetGen::SetUiAll() {
    ui->chkShowError->setChecked(g_ZelBuffer.ShowError != 0);
    ui->chkAscEnable->setChecked(g_ZelBuffer.AscEnable != 0);
    platform::ShowText(ui->edtAscInterval, IntervalText(g_ZelBuffer.AscInterval));
    // A level outside the list selects no item.
    ui->cmbDlogLevel->setCurrentIndex(platform::ShownItem(ui->cmbDlogLevel, g_ZelBuffer.DlogLevel));
    platform::ShowText(ui->edtDlogFile,
                       platform::FromLocal8Bit(g_ZelBuffer.DlogFile, sizeof g_ZelBuffer.DlogFile));
}

void TfrmMotSetGen::GetUiAll() {
    StoreCheck(g_ZelBuffer.ShowError, ui->chkShowError->isChecked());
    StoreCheck(g_ZelBuffer.AscEnable, ui->chkAscEnable->isChecked());
    platform::Guarded(this, [this] { StoreInterval(); });
    // A level that no item stands for stays until the user picks an item.
    if (ui->cmbDlogLevel->currentIndex() != platform::ShownItem(ui->cmbDlogLevel, g_ZelBuffer.DlogLevel))
        g_ZelBuffer.DlogLevel = static_cast<int16_t>(ui->cmbDlogLevel->currentIndex());
    StoreLogFile(ui->edtDlogFile->text());
}

void TfrmMotSetGen::StoreInterval() {
    const QString text = ui->edtAscInterval->text();
    if (text != IntervalText(g_ZelBuffer.AscInterval))
        g_ZelBuffer.AscInterval = platform::StrToInt(text);
}

void TfrmMotSetGen::chkShowErrorClick() {
    StoreCheck(g_ZelBuffer.ShowError, ui->chkShowError->isChecked());
    MarkModified();
}

void TfrmMotSetGen::chkAscEnableClick() {
    StoreCheck(g_ZelBuffer.AscEnable, ui->chkAscEnable->isChecked());
    MarkModified();
}

void TfrmMotSetGen::edtAscIntervalChange() {
    platform::Guarded(this, [this] {
        StoreInterval();
        MarkModified();
    });
}

void TfrmMotSetGen::cmbDlogLevelChange() {
    g_ZelBuffer.DlogLevel = static_cast<int16_t>(ui->cmbDlogLevel->currentIndex());
    MarkModified();
}

void TfrmMotSetGen::edtDlogFileChange() {
    StoreLogFile(ui->edtDlogFile->text());
    MarkModified();
}

void TfrmMotSetGen::btnDlogBrowseClick() {
    // The dialog only picks the log file's name: the library writes the file, so choosing an existing one
    // asks nothing.
    const std::optional<QString> name =
        platform::RunFileDialog({this, true, QString(), QString::fromLatin1(kLogFileFilter),
                                 QStringLiteral("log"), QString(), false});
    if (name)
        platform::ShowText(ui->edtDlogFile, *name);
}
