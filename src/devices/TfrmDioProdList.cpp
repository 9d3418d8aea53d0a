/*
 * Lists the digital-I/O board models and turns a double click on a row into an append to the main
 * window's digital-I/O device map. Each table row says how its board is added: with its fixed
 * counts, with counts asked for through the variable-board dialog, or not at all, with a message.
 * The list is filled from the table once, at construction.
 */
#include "devices/TfrmDioProdList.h"

#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdint>

#include "devices/BoardModels.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"
#include "platform/ReportList.h"
#include "ui_TfrmDioProdList.h"

TfrmDioProdList* frmDioProdList = nullptr;

namespace {

// How a double click adds a row's board: Fixed uses the row's counts, AskCounts asks the count
// dialog for them, NotInMap only shows a message.
enum class Add { Fixed, AskCounts, NotInMap };

struct DioRow {
    // A model of the board table.
    constexpr DioRow(Add add, BoardModel model, const char* inputs, const char* outputs, int numDi, int numDo)
        : add(add), model(model), inputs(inputs), outputs(outputs), numDi(numDi), numDo(numDo) {}
    // A model that has no device ID the library knows, so it cannot be part of a map.
    constexpr DioRow(const char* unknownModel, const char* inputs, const char* outputs)
        : add(Add::NotInMap), unknownModel(unknownModel), inputs(inputs), outputs(outputs) {}

    const char* Name() const { return add == Add::NotInMap ? unknownModel : BoardModelRow(model).name; }

    Add add;
    // Count stands for no model; a NotInMap row keeps it, and Name() then reads unknownModel
    // instead.
    BoardModel model = BoardModel::Count;
    const char* unknownModel = nullptr;
    // The counts as the list shows them, such as "0~32"; the counts that are added are numDi and
    // numDo.
    const char* inputs;
    const char* outputs;
    int numDi = 0;
    int numDo = 0;
};

// Row order is the list's order, so a selected row's index is used directly as an index into this
// table.
constexpr DioRow kRows[] = {
    {Add::Fixed, BoardModel::PM702, "0", "64", 0, 64},
    {Add::Fixed, BoardModel::PM703, "64", "0", 64, 0},
    {Add::Fixed, BoardModel::PM704, "32", "32", 32, 32},
    {Add::Fixed, BoardModel::PM714, "48", "48", 48, 48},
    {Add::Fixed, BoardModel::QX802, "3", "3", 3, 3},
    {Add::Fixed, BoardModel::QX804, "6", "6", 6, 6},
    {Add::Fixed, BoardModel::QX808, "12", "12", 12, 12},
    {Add::AskCounts, BoardModel::QX834, "0~32", "0~32", 0, 0},
    {"VARN-DKR608", "12", "12"},
    {"VARN-DKR9128", "56", "56"},
    {"VARN-DKR5128", "96", "32"},
    {"VARN-DKR5128B", "64", "64"},
};

// The variable board's row, whose road a double click with no row selected takes.
constexpr const DioRow& kVariableRow = *std::ranges::find(kRows, Add::AskCounts, &DioRow::add);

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
        rows.append({QString::fromLatin1(row.Name()), QString::fromLatin1(row.inputs),
                     QString::fromLatin1(row.outputs)});
    ShowModels(ui->ListView1, rows, {130, 90});
}

void TfrmDioProdList::ListView1DblClick() {
    // Without the main window's map page there is nowhere to append, so nothing happens, not even
    // the message.
    if (!frmMain || !frmMain->m_frmDioDevMap)
        return;
    const int index = platform::SelectedRow(ui->ListView1);
    // An index outside the table, as with no row selected, falls to the variable board, so the
    // counts are asked for.
    const DioRow& row = index >= 0 && index < int(std::size(kRows)) ? kRows[index] : kVariableRow;
    switch (row.add) {
    case Add::Fixed:
        frmMain->m_frmDioDevMap->AddItem(BoardModelRow(row.model).id, row.numDi, row.numDo);
        return;
    case Add::NotInMap:
        platform::MessageBox(this, QStringLiteral("This model cannot be added to the device map."),
                             QStringLiteral("Information"), platform::Icon::Information);
        return;
    case Add::AskCounts:
        // Only an answer of 1, OK, adds the board; Cancel, Esc, the close button or a missing
        // dialog leave the map as it was.
        if (!frmQx834Dios || frmQx834Dios->exec() != 1)
            return;
        frmMain->m_frmDioDevMap->AddItem(BoardModelRow(row.model).id, frmQx834Dios->InputCount(),
                                         frmQx834Dios->OutputCount());
        return;
    }
}
