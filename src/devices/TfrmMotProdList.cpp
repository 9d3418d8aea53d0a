#include "devices/TfrmMotProdList.h"

#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <cstdint>

#include "devices/TfrmMotDevMap.h"
#include "devices/TfrmQx834Axes.h"
#include "mainwindow/TfrmMain.h"
#include "platform/ReportList.h"
#include "ui_TfrmMotProdList.h"

TfrmMotProdList* frmMotProdList = nullptr;

namespace {

struct MotRow {
    const char* model;
    const char* axes;
    uint16_t id;
    int numAxes; // 0: the count is asked for
};

constexpr MotRow kRows[] = {
    {"VARN-QX802", "2", 0xC802, 2},   {"VARN-QX804", "4", 0xC804, 4},  {"VARN-QX808", "8", 0xC808, 8},
    {"VARN-QX834", "4~8", 0xC834, 0}, {"VARN-QX804a", "4", 0xC844, 4},
};

} // namespace

TfrmMotProdList::TfrmMotProdList(QWidget* parent) : TFormDialog(parent) {
    SetAnswerButton(ui->BitBtn1, QStyle::SP_DialogCloseButton, 1);
    platform::ShowGridLines(ui->ListView1);
    ChooseWith(ui->ListView1, [this] { ListView1DblClick(); });
    frmMotProdList = this;
    FormCreate();
}

TfrmMotProdList::~TfrmMotProdList() {
    if (frmMotProdList == this)
        frmMotProdList = nullptr;
}

void TfrmMotProdList::FormCreate() {
    ui->ListView1->clear();
    for (const MotRow& row : kRows)
        new QTreeWidgetItem(ui->ListView1, {QString::fromLatin1(row.model), QString::fromLatin1(row.axes)});
    ui->ListView1->setColumnWidth(0, 130);
}

void TfrmMotProdList::ListView1DblClick() {
    if (!frmMain || !frmMain->m_frmMotDevMap)
        return;
    const QList<QTreeWidgetItem*> selected = ui->ListView1->selectedItems();
    const int row = selected.isEmpty() ? -1 : ui->ListView1->indexOfTopLevelItem(selected.constFirst());
    if (row >= 0 && row < int(std::size(kRows)) && kRows[row].numAxes > 0) {
        frmMain->m_frmMotDevMap->AddItem(kRows[row].id, kRows[row].numAxes);
        return;
    }
    // The variable board, and a double click with no row selected.
    if (!frmQx834Axes || frmQx834Axes->exec() != 1)
        return;
    frmMain->m_frmMotDevMap->AddItem(0xC834, frmQx834Axes->AxisCount());
}
