#include "axispages/TfrmMotSetGen.h"

#include <QFontDatabase>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>

#include "document/Text8.h"
#include "document/ZelData.h"
#include "mainwindow/TfrmMain.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"
#include "ui_TfrmMotSetGen.h"

namespace {
void MarkModified() {
    if (frmMain)
        frmMain->SetModified(1);
}

// The log file path as 8-bit text: at most 661 bytes, cut at a character boundary, and its terminator.
void StoreLogFile(const QString& text) {
    const QByteArray bytes = platform::ToLocal8Bit(text);
    StoreText8(g_ZelBuffer.DlogFile, std::string_view(bytes.constData(), bytes.size()));
}
} // namespace

TfrmMotSetGen::TfrmMotSetGen(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmMotSetGen>()) {
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ui->edtDlogFile->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->btnDlogBrowse->setIcon(platform::StandardIcon(QStyle::SP_DialogSaveButton));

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

// No updating guard: a control that changes here writes the value back through its own handler.
void TfrmMotSetGen::SetUiAll() {
    ui->chkShowError->setChecked(g_ZelBuffer.ShowError != 0);
    ui->chkAscEnable->setChecked(g_ZelBuffer.AscEnable != 0);
    ui->edtAscInterval->setText(QString::number(g_ZelBuffer.AscInterval));
    // A level outside the list selects no item.
    ui->cmbDlogLevel->setCurrentIndex(g_ZelBuffer.DlogLevel);
    ui->edtDlogFile->setText(platform::FromLocal8Bit(g_ZelBuffer.DlogFile, sizeof g_ZelBuffer.DlogFile));
}

void TfrmMotSetGen::GetUiAll() {
    g_ZelBuffer.ShowError = ui->chkShowError->isChecked() ? 1 : 0;
    g_ZelBuffer.AscEnable = ui->chkAscEnable->isChecked() ? 1 : 0;
    platform::Guarded(this,
                      [this] { g_ZelBuffer.AscInterval = platform::StrToInt(ui->edtAscInterval->text()); });
    g_ZelBuffer.DlogLevel = static_cast<int16_t>(ui->cmbDlogLevel->currentIndex());
    StoreLogFile(ui->edtDlogFile->text());
}

void TfrmMotSetGen::chkShowErrorClick() {
    g_ZelBuffer.ShowError = ui->chkShowError->isChecked() ? 1 : 0;
    MarkModified();
}

void TfrmMotSetGen::chkAscEnableClick() {
    g_ZelBuffer.AscEnable = ui->chkAscEnable->isChecked() ? 1 : 0;
    MarkModified();
}

void TfrmMotSetGen::edtAscIntervalChange() {
    platform::Guarded(this, [this] {
        g_ZelBuffer.AscInterval = platform::StrToInt(ui->edtAscInterval->text());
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
        ui->edtDlogFile->setText(*name);
}
