#include "devices/TfrmDioProdList.h"

#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>

#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"
#include "platform/ReportList.h"
#include "ui_TfrmDioProdList.h"

TfrmDioProdList* frmDioProdList = nullptr;

namespace {

enum class Add { Fixed, AskCounts, NotInMap };

struct DioRow {
    const char* model;
    const char* inputs;
    const char* outputs;
    Add add;
    uint16_t id;
    int numDi;
    int numDo;
};

constexpr DioRow kRows[] = {
    {"VARN-PM702", "0", "64", Add::Fixed, 0xD702, 0, 64},
    {"VARN-PM703", "64", "0", Add::Fixed, 0xD703, 64, 0},
    {"VARN-PM704", "32", "32", Add::Fixed, 0xD704, 32, 32},
    {"VARN-PM714", "48", "48", Add::Fixed, 0xD714, 48, 48},
    {"VARN-QX802", "3", "3", Add::Fixed, 0xC802, 3, 3},
    {"VARN-QX804", "6", "6", Add::Fixed, 0xC804, 6, 6},
    {"VARN-QX808", "12", "12", Add::Fixed, 0xC808, 12, 12},
    {"VARN-QX834", "0~32", "0~32", Add::AskCounts, 0xC834, 0, 0},
    // These models have no device ID the library knows, so they cannot be part of a map.
    {"VARN-DKR608", "12", "12", Add::NotInMap, 0, 0, 0},
    {"VARN-DKR9128", "56", "56", Add::NotInMap, 0, 0, 0},
    {"VARN-DKR5128", "96", "32", Add::NotInMap, 0, 0, 0},
    {"VARN-DKR5128B", "64", "64", Add::NotInMap, 0, 0, 0},
};

} // namespace

TfrmDioProdList::TfrmDioProdList(QWidget* parent) : TFormDialog(parent) {
    MakeCatalogue(ui->ListView1, ui->BitBtn1, [this] { ListView1DblClick(); });
    HoldIn(frmDioProdList, this);
    FormCreate();
}

TfrmDioProdList::~TfrmDioProdList() = default;

void TfrmDioProdList::FormCreate() {
    QList<QStringList> rows;
    for (const DioRow& row : kRows)
        rows.append({QString::fromLatin1(row.model), QString::fromLatin1(row.inputs),
                     QString::fromLatin1(row.outputs)});
    ShowModels(ui->ListView1, rows, {130, 90});
}

void TfrmDioProdList::ListView1DblClick() {
    if (!frmMain || !frmMain->m_frmDioDevMap)
        return;
    const int index = platform::SelectedRow(ui->ListView1);
    // No selection takes the variable board's road.
    const DioRow& row = index >= 0 && index < int(std::size(kRows)) ? kRows[index] : kRows[7];
    switch (row.add) {
    case Add::Fixed:
        frmMain->m_frmDioDevMap->AddItem(row.id, row.numDi, row.numDo);
        return;
    case Add::NotInMap:
        platform::MessageBox(this, QStringLiteral("This model cannot be added to the device map."),
                             QStringLiteral("Information"), platform::Icon::Information);
        return;
    case Add::AskCounts:
        if (!frmQx834Dios || frmQx834Dios->exec() != 1)
            return;
        frmMain->m_frmDioDevMap->AddItem(0xC834, frmQx834Dios->InputCount(), frmQx834Dios->OutputCount());
        return;
    }
}
