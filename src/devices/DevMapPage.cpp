/*
 * Runs the motion and digital-I/O device-map pages as one template, with the DevMapPageTraits
 * specialisations supplying what differs: the document map, the library's enumerate call, the
 * catalogue dialog, the renew and the count columns. Bind sets up both lists and the buttons, then
 * makes one enumeration attempt. Each show fills the installed list and rebuilds the defined list,
 * and each hide hands the map to the library. Every button handler first checks the older-layout
 * refusal, then edits the document map through the DevMap functions, rebuilds the list with
 * SetUiAll and marks the document modified. m_Installed and m_nInstalledValid are shared by all of
 * these, and the flag is set only by a complete enumeration.
 */
#include "devices/DevMapPage.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "devices/BoardModels.h"
#include "devices/DeviceNames.h"
#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "document/ZelData.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"
#include "platform/FormLook.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"
#include "platform/QmxGuard.h"
#include "platform/ReportList.h"

namespace {

// The largest boards: 8 axes; 64 inputs and 64 outputs.
constexpr int kMaxAxesPerBoard = 8;
constexpr int kMaxChannelsPerBoard = 64;

QString Num(int value) {
    return QString::asprintf("%d", value);
}

// "4 : #0 ~ #3": count, first and last global number.
QString Range(int count, int first) {
    // Callers replace a count of 0 with their own text first, because here it would give a last
    // number below the first.
    return QString::asprintf("%d : #%d ~ #%d", count, first, first + count - 1);
}

// Draws a filled 11-pixel circle with an outline in a darker shade of the same colour on a
// transparent 16x16 pixmap; the antialiased pen stays inside the pixmap.
QIcon Dot(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

// Keeps a list's selection drawn in the active colours while another control has the focus.
void KeepSelectionVisible(QTreeWidget* list) {
    QPalette pal = list->palette();
    // The inactive colour group takes the active group's highlight colours, so losing the focus
    // changes nothing visible.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(pal);
}

// The widest name that a board of a motion (0xC8nn) or digital-I/O (0xD7nn) model can show.
QString WidestModelName(const QFontMetrics& fm) {
    // Every name a map can show: the known models' and the one for any other ID.
    QString widest = QString::fromLatin1(GetDeviceName(0));
    int widestWidth = fm.horizontalAdvance(widest);
    // Only a strictly wider name replaces the current one, so on a tie the earlier name is kept.
    for (const TBoardModel& m : kBoardModels) {
        const QString name = platform::FromLocal8Bit(m.name);
        const int width = fm.horizontalAdvance(name);
        if (width > widestWidth) {
            widest = name;
            widestWidth = width;
        }
    }
    return widest;
}

void SetRowSelection(QTreeWidget* list) {
    // Also used by the defined list; the DIO installed list undoes the all-columns focus
    // afterwards.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
}

// Marks only the first cell of the selected row, and only while its list has the focus.
class FirstCellSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shown(option);
        // The option is copied because it is const; clearing State_Selected makes the base class
        // paint the cell as unselected.
        if (index.column() != 0 || !(option.widget && option.widget->hasFocus()))
            shown.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

} // namespace

template <> struct DevMapPageTraits<TMotDevMap> {
    // kSelector tells qmxAdvInitFromZelBuffer_MapOnly which map to take on hide; the motion renew
    // asks for confirmation because it can also change axis records.
    static constexpr int kSelector = 0;
    static constexpr bool kAskBeforeRenew = true;
    // The longest texts of No., Model, Instance, Slot and Number of Axes: 16 boards of at most 8 axes.
    static QList<QStringList> Widest(const QString& widestModel, bool /*installed*/) {
        // One list of candidate texts per column, e.g. "15" for No., "65535" for Instance,
        // "-32768" for Slot, and Range(8, 120) = "8 : #120 ~ #127" for the last possible board.
        return {{Num(kMaxDevices - 1)},
                {widestModel},
                {Num(UINT16_MAX)},
                {QStringLiteral("Invalid"), Num(INT16_MIN)},
                {QStringLiteral("None"), Range(kMaxAxesPerBoard, (kMaxDevices - 1) * kMaxAxesPerBoard)}};
    }

    static TMotDevMap& DocMap() { return g_ZelBuffer.MotDevMap; }
    // A null entry point means the library cannot be asked; Enumerate below is only called after
    // this check.
    static bool CanEnumerate() { return qmxAdvEnumMotDevices != nullptr; }
    // The library's status is returned as is, and only 0 counts as a complete list.
    static int Enumerate(TMotDevMap* list) { return qmxAdvEnumMotDevices(list); }
    static QDialog* Catalogue() { return frmMotProdList; }

    // The renew also gives the axes that the larger count adds their defaults.
    static void Renew(const TMotDevMap& installed) { RenewWithInstalled(g_ZelBuffer, installed); }

    static void ConfigureInstalledList(QTreeWidget* list) {
        SetRowSelection(list);
        KeepSelectionVisible(list);
    }
    static void FillInstalledCounts(QTreeWidgetItem* row, const TMotDevItem& item) {
        // For the installed list a board without axes reads "None"; the defined list below shows
        // "0" instead.
        row->setText(4, item.nNumAxes == 0 ? QStringLiteral("None") : Range(item.nNumAxes, item.nFirstAxis));
    }
    static void FillDefinedCounts(QTreeWidgetItem* row, const TMotDevItem& item) {
        row->setText(4, item.nNumAxes == 0 ? QStringLiteral("0") : Range(item.nNumAxes, item.nFirstAxis));
    }
};

template <> struct DevMapPageTraits<TDioDevMap> {
    static constexpr int kSelector = 1;
    static constexpr bool kAskBeforeRenew = false;
    // The longest texts of No., Model, Instance, Slot, Number of D/I and Number of D/O: 16 boards of at
    // most 64 inputs and 64 outputs.
    static QList<QStringList> Widest(const QString& widestModel, bool installed) {
        // With 16 boards of 64 channels, first = 15 * 64 = 960, giving "64 : #960 ~ #1023"
        // installed or "64 (960 ~ 1023)" defined.
        const int first = (kMaxDevices - 1) * kMaxChannelsPerBoard;
        const QString count = installed ? InstalledCount(kMaxChannelsPerBoard, first)
                                        : DefinedCount(kMaxChannelsPerBoard, first);
        return {{Num(kMaxDevices - 1)},
                {widestModel},
                {Num(UINT16_MAX)},
                {QStringLiteral("Invalid"), Num(INT16_MIN)},
                {QStringLiteral("None"), count},
                {QStringLiteral("None"), count}};
    }

    static TDioDevMap& DocMap() { return g_ZelBuffer.DioDevMap; }
    static bool CanEnumerate() { return qmxAdvEnumDioDevices != nullptr; }
    static int Enumerate(TDioDevMap* list) { return qmxAdvEnumDioDevices(list); }
    static QDialog* Catalogue() { return frmDioProdList; }

    // Unlike the motion renew, no per-axis defaults are given, only the map is replaced.
    static void Renew(const TDioDevMap& installed) { ::ResetWithInstalled(g_ZelBuffer.DioDevMap, installed); }

    // The installed list marks only the first cell of the selected row, and only while it has the focus.
    static void ConfigureInstalledList(QTreeWidget* list) {
        SetRowSelection(list);
        // Turns off the whole-row focus that SetRowSelection has just set, to go with the
        // first-cell delegate.
        list->setAllColumnsShowFocus(false);
        // The delegate is parented to the list, so the list deletes it.
        list->setItemDelegate(new FirstCellSelectionDelegate(list));
    }
    static QString InstalledCount(int count, int first) {
        return count == 0 ? QStringLiteral("None") : Range(count, first);
    }
    static QString DefinedCount(int count, int first) {
        return count == 0 ? QStringLiteral("0")
                          : QString::asprintf("%d (%d ~ %d)", count, first, first + count - 1);
    }
    static void FillInstalledCounts(QTreeWidgetItem* row, const TDioDevItem& item) {
        row->setText(4, InstalledCount(item.nNumDi, item.nFirstDi));
        row->setText(5, InstalledCount(item.nNumDo, item.nFirstDo));
    }
    static void FillDefinedCounts(QTreeWidgetItem* row, const TDioDevItem& item) {
        row->setText(4, DefinedCount(item.nNumDi, item.nFirstDi));
        row->setText(5, DefinedCount(item.nNumDo, item.nFirstDo));
    }
};

// The white window background is set through the palette; entry 0 is the green installed dot and
// entry 1 the red one.
template <class Map> TDevMapPage<Map>::TDevMapPage(QWidget* owner) : QWidget(owner) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ImageList1 = {Dot(QColor(0x20, 0xB0, 0x20)), Dot(QColor(0xE0, 0x20, 0x20))};
}

template <class Map> void TDevMapPage<Map>::Bind(const Controls& controls) {
    m_ui = controls;
    // Every column shows its longest text whole; only the defined list has the state images.
    const QString widestModel = WidestModelName(m_ui.ListView1->fontMetrics());
    platform::FitColumns(m_ui.ListView1, Traits::Widest(widestModel, false), true);
    platform::FitColumns(m_ui.ListView2, Traits::Widest(widestModel, true));
    SetRowSelection(m_ui.ListView1);
    KeepSelectionVisible(m_ui.ListView1);
    Traits::ConfigureInstalledList(m_ui.ListView2);

    // Both labels get the same standard drive icon at 20 pixels.
    const int pictureSize = 20;
    const QIcon picture = platform::StandardIcon(QStyle::SP_DriveHDIcon);
    m_ui.Image1->setPixmap(picture.pixmap(pictureSize, pictureSize));
    m_ui.Image2->setPixmap(picture.pixmap(pictureSize, pictureSize));
    platform::SetGlyph(m_ui.btnReset, QStyle::SP_BrowserReload);
    platform::SetGlyph(m_ui.btnAdd, QStyle::SP_FileDialogNewFolder);
    platform::SetGlyph(m_ui.btnDelete, QStyle::SP_TrashIcon);
    platform::SetGlyph(m_ui.btnUp, QStyle::SP_ArrowUp);
    platform::SetGlyph(m_ui.btnDown, QStyle::SP_ArrowDown);

    connect(m_ui.btnReset, &QAbstractButton::clicked, this, [this] { btnResetClick(); });
    connect(m_ui.btnAdd, &QAbstractButton::clicked, this, [this] { btnAddClick(); });
    connect(m_ui.btnDelete, &QAbstractButton::clicked, this, [this] { btnDeleteClick(); });
    connect(m_ui.btnUp, &QAbstractButton::clicked, this, [this] { btnUpClick(); });
    connect(m_ui.btnDown, &QAbstractButton::clicked, this, [this] { btnDownClick(); });

    // Enumerating at bind time means slot lookups and New's reset have a list before the page is
    // first shown; a failure is retried by EnumerateIfNotValid.
    Enumerate();
    FormCreate();
}

template <class Map> void TDevMapPage<Map>::FormCreate() {
    // FormShow moves the page to this same place on every navigation show.
    move(235, 121);
}

template <class Map> void TDevMapPage<Map>::Enumerate() {
    // Without the library there is nothing to ask: the list stays empty and not valid.
    if (!Traits::CanEnumerate())
        return;
    // A failed enumeration may have written part of a list; only a complete one is kept.
    Map reported{};
    if (Traits::Enumerate(&reported) == 0) {
        // The whole reported map is copied; nothing in this file clears the flag again, so later
        // calls reuse this list without asking the library.
        m_Installed = reported;
        m_nInstalledValid = 1;
    }
}

template <class Map> void TDevMapPage<Map>::EnumerateIfNotValid() {
    if (!m_nInstalledValid)
        Enumerate();
}

template <class Map> void TDevMapPage<Map>::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (platform::IsNavigationShow(event))
        FormShow();
}

template <class Map> void TDevMapPage<Map>::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (platform::IsNavigationHide(event, this))
        FormHide();
}

template <class Map> void TDevMapPage<Map>::FormShow() {
    move(235, 121);
    // The enumeration must come first: both fills read m_Installed, and SetUiAll looks up slots in
    // it.
    EnumerateIfNotValid();
    FillInstalledList();
    SetUiAll();
}

template <class Map> void TDevMapPage<Map>::FormHide() {
    // The library takes this page's map; its answer is not looked at.
    if (qmxAdvInitFromZelBuffer_MapOnly)
        qmxAdvInitFromZelBuffer_MapOnly(&g_ZelBuffer, Traits::kSelector);
}

template <class Map> void TDevMapPage<Map>::FillInstalledList() {
    QTreeWidget* list = m_ui.ListView2;
    // The list is cleared even without a valid list, which then stays empty.
    list->clear();
    if (!m_nInstalledValid)
        return;
    QList<QTreeWidgetItem*> rows;
    // UsableCount caps the loop at 16 records even when the reported count is larger.
    for (int i = 0; i < UsableCount(m_Installed.nNumDevs); ++i) {
        const auto& item = m_Installed.Items[i];
        auto* row = new QTreeWidgetItem;
        row->setText(0, Num(i));
        row->setText(1, platform::FromLocal8Bit(GetDeviceName(item.wDevId)));
        row->setText(2, Num(item.wInstance));
        // The installed list shows the slot as reported, negative values included.
        row->setText(3, Num(item.nSlot));
        Traits::FillInstalledCounts(row, item);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
}

template <class Map> int TDevMapPage<Map>::GetSlotOfDevice(uint16_t id, uint16_t instance) {
    EnumerateIfNotValid();
    // Still not valid after the attempt, so no board can be found.
    if (!m_nInstalledValid)
        return -1;
    return ::GetSlotOfDevice(m_Installed, id, instance);
}

template <class Map> void TDevMapPage<Map>::ResetWithInstalled(Map* map) {
    // If the list is still not valid, m_Installed is still all zero and the map is reset to no
    // boards.
    EnumerateIfNotValid();
    ::ResetWithInstalled(*map, m_Installed);
}

template <class Map> void TDevMapPage<Map>::SetUiAll() {
    QTreeWidget* list = m_ui.ListView1;
    list->clear();
    Map& map = Traits::DocMap();
    QList<QTreeWidgetItem*> rows;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d) {
        auto& item = map.Items[d];
        // Writing the slot found is bookkeeping, not an edit: the document is not marked.
        item.nSlot = static_cast<int16_t>(GetSlotOfDevice(item.wDevId, item.wInstance));
        auto* row = new QTreeWidgetItem;
        row->setText(0, Num(d));
        row->setText(1, platform::FromLocal8Bit(GetDeviceName(item.wDevId)));
        row->setText(2, Num(item.wInstance));
        // A negative slot reported by the library also counts as not installed here.
        const bool installed = item.nSlot >= 0;
        row->setText(3, installed ? Num(item.nSlot) : QStringLiteral("Invalid"));
        row->setIcon(0, ImageList1[installed ? 0 : 1]);
        Traits::FillDefinedCounts(row, item);
        rows.append(row);
    }
    list->addTopLevelItems(rows);
    // The rebuild leaves no selection and no current row; the reset and move handlers select a row
    // again afterwards.
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

template <class Map> int TDevMapPage<Map>::SelectedRow() const {
    return platform::SelectedRow(m_ui.ListView1);
}

template <class Map> void TDevMapPage<Map>::SelectRow(int row) {
    // topLevelItem gives null for a row out of range, so a bad row selects nothing.
    if (QTreeWidgetItem* item = m_ui.ListView1->topLevelItem(row)) {
        m_ui.ListView1->setCurrentItem(item);
        item->setSelected(true);
    }
}

template <class Map> void TDevMapPage<Map>::Changed() {
    if (frmMain)
        frmMain->SetModified(1);
}

template <class Map> bool TDevMapPage<Map>::RefusedBeforeConvert() {
    // Without a main window nothing is refused.
    return frmMain && frmMain->RefuseWhileOlderLayout(this);
}

template <class Map> void TDevMapPage<Map>::btnResetClick() {
    if (RefusedBeforeConvert())
        return;
    // An empty path means no document file is open.
    if (g_szZelFilePath[0] == '\0') {
        platform::MessageBox(this, QStringLiteral("No file was opened!"), QStringLiteral("File Error"),
                             platform::Icon::Stop);
        return;
    }
    // Renew replaces the map by the installed boards: without the library to ask, that would empty the
    // map, so it is refused like any command that needs the library.
    if (!m_nInstalledValid && !Traits::CanEnumerate()) {
        platform::ShowQmxLoadFailure(this);
        return;
    }
    // Only the motion page asks; the DIO renew goes ahead without a box.
    if (Traits::kAskBeforeRenew &&
        platform::MessageBox(this,
                             QStringLiteral("Will you renew device-map with currently installed devices?"),
                             QStringLiteral("Message"), platform::Icon::Question,
                             platform::Buttons::OKCancel) == platform::IDCANCEL)
        return;
    EnumerateIfNotValid();
    // If the library is there but its enumeration fails, m_Installed stays all zero and the
    // renewed map has no boards.
    Traits::Renew(m_Installed);
    SetUiAll();
    // Row 0 is selected only when the renewed map has a board to show.
    if (Traits::DocMap().nNumDevs > 0)
        SelectRow(0);
    Changed();
}

template <class Map> void TDevMapPage<Map>::btnAddClick() {
    if (RefusedBeforeConvert())
        return;
    // The catalogue adds every board the user picks through AddItem while it is open.
    if (QDialog* catalogue = Traits::Catalogue())
        catalogue->exec();
}

template <class Map> void TDevMapPage<Map>::AppendBoard(const std::function<bool()>& append) {
    // A false return means 16 boards are already listed and the map is unchanged, so there is
    // nothing to refresh or mark.
    if (!append()) {
        platform::MessageBox(this, QStringLiteral("It exceeds maximum number of devices!"),
                             QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    SetUiAll();
    Changed();
}

template <class Map> void TDevMapPage<Map>::btnDeleteClick() {
    if (RefusedBeforeConvert())
        return;
    // A negative row means nothing is selected.
    const int d = SelectedRow();
    if (d < 0) {
        platform::MessageBox(this, QStringLiteral("No item is selected!"), QStringLiteral("Error"),
                             platform::Icon::Stop);
        return;
    }
    if (platform::MessageBox(this, QStringLiteral("Will you delete selected item?"),
                             QStringLiteral("Message"), platform::Icon::Question,
                             platform::Buttons::OKCancel) == platform::IDCANCEL)
        return;
    // A row that is not listed leaves the map unchanged, and nothing is refreshed or marked.
    if (!DeleteItem(Traits::DocMap(), d))
        return;
    SetUiAll();
    Changed();
}

template <class Map> void TDevMapPage<Map>::btnUpClick() {
    if (RefusedBeforeConvert())
        return;
    const int d = SelectedRow();
    // With no selection (negative row) or row 0 there is no pair to swap, and the click does
    // nothing; e.g. d = 2 swaps rows 2 and 1, and row 1 is selected again.
    if (!MoveItemUp(Traits::DocMap(), d))
        return;
    SetUiAll();
    SelectRow(d - 1);
    Changed();
}

template <class Map> void TDevMapPage<Map>::btnDownClick() {
    if (RefusedBeforeConvert())
        return;
    const int d = SelectedRow();
    // The last row, like no selection, cannot move down, so the click does nothing.
    if (!MoveItemDown(Traits::DocMap(), d))
        return;
    SetUiAll();
    SelectRow(d + 1);
    Changed();
}

// The member definitions live only in this file, so both map types are instantiated here for the
// two pages.
template class TDevMapPage<TMotDevMap>;
template class TDevMapPage<TDioDevMap>;
