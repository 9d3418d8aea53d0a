/*
 * Builds the About dialog at a fixed 393 by 130, with its 32-pixel icon and a glyph on the OK
 * button that closes it.
 */
#include "mainwindow/TfrmAbout.h"

#include <QPushButton>

#include "platform/Artwork.h"
#include "platform/FormLook.h"
#include "ui_TfrmAbout.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent) : TFormDialog(parent) {
    setFixedSize(393, 130);
    ui->Image1->setPixmap(platform::Artwork(QStringLiteral("icons/zelbuilder.svg"), QSize(32, 32)));
    platform::SetGlyph(ui->BitBtn1, QStyle::SP_DialogOkButton);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TfrmAbout::BitBtn1Click);
    HoldIn(frmAbout, this);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::BitBtn1Click() {
    // accept ends a modal exec with the Accepted result and hides the box.
    accept();
}
