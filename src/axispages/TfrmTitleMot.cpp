#include "axispages/TfrmTitleMot.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "document/Text8.h"
#include "document/ZelData.h"
#include "mainwindow/TfrmMain.h"
#include "platform/CellGrid.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"
#include "ui_TfrmTitleMot.h"

// The grid's header row is the table's horizontal header; table row r is grid row r + 1, axis r.
namespace {
constexpr int kColumns = 4;

// Reports every keystroke of a cell editor and keeps the cell in step with it, so the grid holds what
// was typed even while the editor is still open.
class TitleCellDelegate : public QStyledItemDelegate {
public:
    TitleCellDelegate(TfrmTitleMot* page, QObject* parent) : QStyledItemDelegate(parent), m_page(page) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            auto* self = const_cast<TitleCellDelegate*>(this);
            const int col = index.column();
            const int row = index.row() + 1;
            connect(line, &QLineEdit::textEdited, self, [self, line, col, row](const QString& text) {
                emit self->commitData(line);
                self->m_page->gridTitleListSetEditText(col, row, text);
            });
        }
        return editor;
    }

    // The cell already holds what the editor shows after each keystroke: writing it back would move the
    // cursor to the end.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    TfrmTitleMot* m_page;
};

QTableWidgetItem* Cell(QTableWidget* grid, int row, int col) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (col == 0) {
            // The fixed column: not editable, not selectable, coloured like the header.
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(grid->palette().button());
        }
        grid->setItem(row, col, item);
    }
    return item;
}

char* TextField(TZelAxisData& axis, int col) {
    switch (col) {
    case 1:
        return axis.Name;
    case 2:
        return axis.DistUnit;
    default:
        return axis.SpeedUnit;
    }
}
constexpr std::size_t kTextFieldSize = sizeof(TZelAxisData::Name);
static_assert(sizeof(TZelAxisData::DistUnit) == kTextFieldSize &&
              sizeof(TZelAxisData::SpeedUnit) == kTextFieldSize);
} // namespace

TfrmTitleMot::TfrmTitleMot(QWidget* owner) : QWidget(owner), ui(std::make_unique<Ui::TfrmTitleMot>()) {
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ui->Image1->setPixmap(platform::StandardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    ui->gridTitleList->setItemDelegate(new TitleCellDelegate(this, ui->gridTitleList));
    FormCreate();
    hide();
}

TfrmTitleMot::~TfrmTitleMot() = default;

void TfrmTitleMot::FormCreate() {
    TCellGrid* grid = ui->gridTitleList;
    grid->setColumnCount(kColumns);
    grid->SetFixedCols(1); // "Axis No"; Tab walks the name and unit cells
    const int widths[kColumns] = {50, 130, 130, 130};
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setRowCount(1);
    grid->setEnabled(false);
}

void TfrmTitleMot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (platform::IsNavigationShow(event))
        FormShow();
}

void TfrmTitleMot::FormShow() {
    move(235, 121);
    SetUiAll();
}

void TfrmTitleMot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (platform::IsNavigationHide(event, this))
        FormHide();
}

void TfrmTitleMot::FormHide() {
    GetUiAll();
}

void TfrmTitleMot::SetUiAll() {
    QTableWidget* grid = ui->gridTitleList;
    // The document holds 64 axis records: a map that names more shows axes 0 to 63.
    const int n = std::min(frmMain ? frmMain->GetNumDefinedAxes() : 0, kNumAxisRecords);
    if (n != 0) {
        grid->setRowCount(n);
        grid->setEnabled(true);
    } else {
        // An empty, disabled grid; its one row keeps what it showed.
        grid->setRowCount(1);
        grid->setEnabled(false);
    }
    m_nShownAxes = n;
    grid->setHorizontalHeaderLabels({QStringLiteral("Axis No"), QStringLiteral("Axis Name"),
                                     QStringLiteral("Distance unit"), QStringLiteral("Speed unit")});
    for (int i = 0; i < n; ++i) {
        TZelAxisData& axis = g_ZelBuffer.AxisData[i];
        Cell(grid, i, 0)->setText(QString::number(i));
        for (int c = 1; c < kColumns; ++c)
            Cell(grid, i, c)->setText(platform::FromLocal8Bit(TextField(axis, c), kTextFieldSize));
    }
}

void TfrmTitleMot::GetUiAll() {
    QTableWidget* grid = ui->gridTitleList;
    // Only the axes the grid shows: an axis that the map gained since the last refresh has no row, and
    // keeps its texts.
    const int n = std::min(frmMain ? frmMain->GetNumDefinedAxes() : 0, m_nShownAxes);
    for (int i = 0; i < n; ++i) {
        TZelAxisData& axis = g_ZelBuffer.AxisData[i];
        for (int c = 1; c < kColumns; ++c) {
            const QTableWidgetItem* item = grid->item(i, c);
            // At most 30 bytes, cut at a character boundary, with the terminating zero; a cell that
            // shows the stored text unchanged keeps the stored bytes (a name in another encoding).
            platform::StoreEditedText8(TextField(axis, c), kTextFieldSize, item ? item->text() : QString());
        }
    }
}

void TfrmTitleMot::gridTitleListSetEditText(int, int, const QString&) {
    if (frmMain)
        frmMain->SetModified(1);
}
