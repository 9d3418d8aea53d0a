/*
 * Lists the motion board models and turns a double click on a row into an append to the main
 * window's motion device map. A row with a fixed axis count is added at once; the row whose count
 * is 0 asks for it through the variable-board dialog first.
 */
#include "devices/TfrmMotProdList.h"

#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdint>

#include "devices/BoardModels.h"
#include "devices/TfrmMotDevMap.h"
#include "devices/TfrmQx834Axes.h"
#include "mainwindow/TfrmMain.h"
#include "platform/ReportList.h"
#include "ui_TfrmMotProdList.h"

TfrmMotProdList* frmMotProdList = nullptr;

namespace {

struct MotRow {
    BoardModel model;
    const char* axes;
    int numAxes; // 0: the count is asked for
};

// Row order is the list's order; exactly one row has numAxes 0, and kVariableRow finds it.
constexpr MotRow kRows[] = {
    {BoardModel::QX802, "2", 2},   {BoardModel::QX804, "4", 4},  {BoardModel::QX808, "8", 8},
    {BoardModel::QX834, "4~8", 0}, {BoardModel::QX804a, "4", 4},
};

// The variable board's row, whose road a double click with no row selected takes.
constexpr const MotRow& kVariableRow = *std::ranges::find(kRows, 0, &MotRow::numAxes);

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
        rows.append({QString::fromLatin1(BoardModelRow(row.model).name), QString::fromLatin1(row.axes)});
    ShowModels(ui->ListView1, rows, {130});
}

void TfrmMotProdList::ListView1DblClick() {
    if (!frmMain || !frmMain->m_frmMotDevMap)
        return;
    const int index = platform::SelectedRow(ui->ListView1);
    // An index outside the table, as with no row selected, takes the variable board's row.
    const MotRow& row = index >= 0 && index < int(std::size(kRows)) ? kRows[index] : kVariableRow;
    const uint16_t id = BoardModelRow(row.model).id;
    if (row.numAxes > 0) {
        frmMain->m_frmMotDevMap->AddItem(id, row.numAxes);
        return;
    }
    // Only an answer of 1, OK, adds the board; any other answer, or no dialog, adds nothing.
    if (!frmQx834Axes || frmQx834Axes->exec() != 1)
        return;
    frmMain->m_frmMotDevMap->AddItem(id, frmQx834Axes->AxisCount());
}
