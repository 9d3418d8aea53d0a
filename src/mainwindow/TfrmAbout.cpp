#include "mainwindow/TfrmAbout.h"

#include <QPushButton>
#include <QShowEvent>

#include "devices/DialogPlacement.h"
#include "platform/Artwork.h"
#include "platform/FormLook.h"
#include "platform/Platform.h"
#include "ui_TfrmAbout.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmAbout>()) {
    platform::UseFormFont(this);
    ui->setupUi(this);
    setFixedSize(393, 130);
    ui->Image1->setPixmap(platform::Artwork(QStringLiteral("icons/zelbuilder.svg"), QSize(32, 32)));
    platform::SetGlyph(ui->BitBtn1, QStyle::SP_DialogOkButton);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfrmAbout::BitBtn1Click);
    frmAbout = this;
}

TfrmAbout::~TfrmAbout() {
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::BitBtn1Click() {
    accept();
}

void TfrmAbout::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        CentreOnMainWindow(this);
    QDialog::showEvent(event);
}
