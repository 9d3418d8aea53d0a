#include "devices/TfrmMotProdList.h"

#include <QPushButton>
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
    MakeCatalogue(ui->ListView1, ui->BitBtn1, [this] { ListView1DblClick(); });
    HoldIn(frmMotProdList, this);
    FormCreate();
}

TfrmMotProdList::~TfrmMotProdList() = default;

void TfrmMotProdList::FormCreate() {
    QList<QStringList> rows;
    for (const MotRow& row : kRows)
        rows.append({QString::fromLatin1(row.model), QString::fromLatin1(row.axes)});
    ShowModels(ui->ListView1, rows, {130});
}

void TfrmMotProdList::ListView1DblClick() {
    if (!frmMain || !frmMain->m_frmMotDevMap)
        return;
    const int row = platform::SelectedRow(ui->ListView1);
    if (row >= 0 && row < int(std::size(kRows)) && kRows[row].numAxes > 0) {
        frmMain->m_frmMotDevMap->AddItem(kRows[row].id, kRows[row].numAxes);
        return;
    }
    // The variable board, and a double click with no row selected.
    if (!frmQx834Axes || frmQx834Axes->exec() != 1)
        return;
    frmMain->m_frmMotDevMap->AddItem(0xC834, frmQx834Axes->AxisCount());
}
