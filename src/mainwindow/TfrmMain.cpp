#include "mainwindow/TfrmMain.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include "axispages/TfrmMotSetAdv.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetEvent.h"
#include "axispages/TfrmMotSetGen.h"
#include "axispages/TfrmMotSetHome.h"
#include "axispages/TfrmMotSetSpeed.h"
#include "axispages/TfrmTitleMot.h"
#include "devices/TfrmDiLogic.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmDoLogic.h"
#include "devices/TfrmMotDevMap.h"
#include "document/PathUtils.h"
#include "document/Text8.h"
#include "document/ZelFile.h"
#include "mainwindow/LibraryCalls.h"
#include "mainwindow/ZelConfig.h"
#include "platform/DialogPlacement.h"
#include "platform/FormLook.h"
#include "platform/InputRules.h"
#include "platform/Platform.h"
#include "platform/QmxGuard.h"
#include "platform/ReportList.h"
#include "ui_TfrmMain.h"

TfrmMain* frmMain = nullptr;

namespace {

// The room between the path label and the Convert button.
constexpr int kPathLabelGap = 6;

// The categories of the navigation list carry a plus or minus sign in front of their caption: minus
// while the category is unfolded, plus while it is folded.
class CategorySignDelegate : public QStyledItemDelegate {
public:
    explicit CategorySignDelegate(QTreeWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.parent().isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem caption = option;
        caption.rect.setLeft(option.rect.left() + kSignArea);
        QStyledItemDelegate::paint(painter, caption, index);

        const int side = 9;
        const QRect box(option.rect.left() + (kSignArea - side) / 2, option.rect.center().y() - side / 2,
                        side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->setBrush(option.palette.color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(option.palette.color(QPalette::Text));
        const QPoint c = box.center();
        painter->drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
        if (!m_list->isExpanded(index))
            painter->drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.parent().isValid())
            size.rwidth() += kSignArea;
        return size;
    }

private:
    static constexpr int kSignArea = 16;
    QTreeWidget* m_list;
};

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmMain>()) {
    platform::UseFormFont(this);
    // In force before any control is made: the main window, its pages and the program's dialogs.
    platform::InstallWheelFocusRule(this);
    platform::InstallHeldKeyRule(this);
    ui->setupUi(this);
    frmMain = this;
    SetUpFrame();

    // The list of categories and items: only items can be chosen; every category starts unfolded.
    ui->CategoryButtons1->expandAll();
    ui->CategoryButtons1->setItemDelegate(new CategorySignDelegate(ui->CategoryButtons1));
    connect(
        ui->CategoryButtons1, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* current, QTreeWidgetItem*) { CategoryButtons1SelectedItemChange(current); });

    // The axis list keeps its selection shown while another control has the focus.
    QPalette pal = ui->ListView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    ui->ListView1->setPalette(pal);
    // The numbers up to the last axis record shown whole; the names take the rest of the width.
    platform::FitColumns(ui->ListView1, {{QString::number(kNumAxisRecords - 1)}});
    connect(ui->ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMain::ListView1SelectionChanged);

    connect(ui->btnFileNew, &QPushButton::clicked, this, [this] { btnFileNewClick(ui->btnFileNew); });
    connect(ui->btnFileOpen, &QPushButton::clicked, this, [this] { btnFileOpenClick(ui->btnFileOpen); });
    connect(ui->btnFileSave, &QPushButton::clicked, this, [this] { btnFileSaveClick(ui->btnFileSave); });
    connect(ui->btnFileSaveAs, &QPushButton::clicked, this,
            [this] { btnFileSaveAsClick(ui->btnFileSaveAs); });
    connect(ui->btnApplyAll, &QPushButton::clicked, this, [this] { btnApplyAllClick(ui->btnApplyAll); });
    connect(ui->btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(ui->btnConvert); });
    connect(ui->btnCode, &QPushButton::clicked, this, [this] { btnCodeClick(ui->btnCode); });
    connect(ui->btnCodeAll, &QPushButton::clicked, this, [this] { btnCodeAllClick(ui->btnCodeAll); });
    // A click on a category folds or unfolds it; it never takes the choice away from the item on view.
    ui->CategoryButtons1->viewport()->installEventFilter(this);

    // Only the first tick acts; the timer runs from the creation of the window on.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    m_strConvSrcPath.clear();
    platform::DebugOutput("Debug Test");
    if (libcall::Bind() == 0)
        platform::ShowQmxLoadFailure(this);
    g_szZelFilePath[0] = '\0';
    ::ResetZelStructure(g_ZelBuffer);
    libcall::LoadDevices();
    ReadCfgFile();

    FormCreate();
    // Centred on the screen at its first showing, its title strip on the screen where it is larger.
    platform::PlaceOnScreen(this);
    Timer1->start();
}

TfrmMain::~TfrmMain() {
    FormDestroy();
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate() {
    setFixedSize(800, 600);
    // The path label ends short of the Convert button, which stands over its right end; a path is plain
    // text, whatever marks it holds.
    QLabel* path = ui->lblFilePath;
    path->resize(ui->btnConvert->x() - kPathLabelGap - path->x(), path->height());
    path->setTextFormat(Qt::PlainText);
    path->setText(QStringLiteral("Not opened"));
    PlaceHoverImages();

    m_frmMotDevMap = new TfrmMotDevMap(this);
    m_frmDioDevMap = new TfrmDioDevMap(this);
    m_frmTitleMot = new TfrmTitleMot(this);
    m_frmMotSetGen = new TfrmMotSetGen(this);
    m_frmMotSetBasic = new TfrmMotSetBasic(this);
    m_frmMotSetHome = new TfrmMotSetHome(this);
    m_frmMotSetSpeed = new TfrmMotSetSpeed(this);
    m_frmMotSetEvent = new TfrmMotSetEvent(this);
    m_frmMotSetAdv = new TfrmMotSetAdv(this);
    m_frmDiLogic = new TfrmDiLogic(this);
    m_frmDoLogic = new TfrmDoLogic(this);

    ui->CategoryButtons1->setCurrentItem(ui->CategoryButtons1->topLevelItem(0)->child(0));
}

void TfrmMain::FormDestroy() {
    // Deleted in creation order; a page's destruction is silent.
    const auto destroy = [](auto*& page) {
        delete page;
        page = nullptr;
    };
    destroy(m_frmMotDevMap);
    destroy(m_frmDioDevMap);
    destroy(m_frmTitleMot);
    destroy(m_frmMotSetGen);
    destroy(m_frmMotSetBasic);
    destroy(m_frmMotSetHome);
    destroy(m_frmMotSetSpeed);
    destroy(m_frmMotSetEvent);
    destroy(m_frmMotSetAdv);
    destroy(m_frmDiLogic);
    destroy(m_frmDoLogic);
}

void TfrmMain::Timer1Timer() {
    // Set before anything else: the boxes below keep dispatching events, and ticks that arrive meanwhile
    // must find the work already taken.
    if (m_bInitial)
        return;
    m_bInitial = true;

    if (IsFileExist(g_szZelFilePath)) {
        btnFileOpenClick(nullptr);
        return;
    }
    const QByteArray defaultPath =
        platform::ToLocal8Bit(platform::SystemDirectory() + QStringLiteral("/Default.zel2"));
    StoreText8(g_szZelFilePath, std::string_view(defaultPath.constData(), defaultPath.size()));
    if (IsFileExist(g_szZelFilePath)) {
        platform::MessageBox(
            this, QStringLiteral("Can't find last zel file.\n\"Default.zel2\" file will be opened"),
            QStringLiteral("Information"), platform::Icon::Information);
        btnFileOpenClick(nullptr);
    } else {
        platform::MessageBox(
            this,
            QStringLiteral(
                "Can't find last zel file.\n\"Default.zel2\" file will be created with default properties."),
            QStringLiteral("Information"), platform::Icon::Information);
        btnFileNewClick(nullptr);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->CategoryButtons1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTreeWidgetItem* item = ui->CategoryButtons1->itemAt(pos);
        if (item && !item->parent()) {
            if (event->type() == QEvent::MouseButtonPress)
                item->setExpanded(!item->isExpanded());
            return true;
        }
    }
    if (m_frameWindow && watched == m_frameWindow)
        return WndProc(event);
    if (TitleImageClick(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::On_imgCloseClick() {
    if (!AskSaveBeforeClosing())
        return;
    m_bClosingFromImage = true;
    close();
    m_bClosingFromImage = false;
}

// "Save changes?" while Save is enabled; false when the window must stay open: the user wanted to save
// and the save was refused or failed (it has told why), so closing would lose the changes.
bool TfrmMain::AskSaveBeforeClosing() {
    if (ui->btnFileSave->isEnabled() &&
        platform::MessageBox(this, QStringLiteral("Save changes?"), QStringLiteral("Confirm"),
                             platform::Icon::Question, platform::Buttons::YesNo) == platform::IDYES)
        return !RefuseWhileOlderLayout() && SaveDocument();
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // No way of closing skips the question: the desktop's close request (a window manager's close,
    // Alt+F4) asks as the close image does, which has asked already.
    if (!m_bClosingFromImage && !AskSaveBeforeClosing()) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmMain::FormClose() {
    WriteCfgFile();
}

namespace {
std::string CfgFilePath() {
    return platform::ToLocal8Bit(platform::ProgramDirectory() + QStringLiteral("/ZelBuilder.cfg"))
        .toStdString();
}
} // namespace

void TfrmMain::ReadCfgFile() {
    (void)::ReadCfgFile(CfgFilePath(), g_szZelFilePath);
}

void TfrmMain::WriteCfgFile() {
    // A configuration that cannot be written is not worth a box at every close; the next run simply
    // falls back to the default document.
    std::string reason;
    const char* path = g_szZelFilePath[0] != '\0' ? g_szZelFilePath : m_strUnopenedPath.c_str();
    if (!::WriteCfgFile(CfgFilePath(), path, &reason))
        platform::DebugOutput(("ZelBuilder.cfg not written: " + reason).c_str());
}

QCheckBox* TfrmMain::chkApplyToAll() const {
    return ui->chkApplyToAll;
}
QFrame* TfrmMain::Shape1() const {
    return ui->Shape1;
}
QTreeWidget* TfrmMain::ListView1() const {
    return ui->ListView1;
}
QTreeWidget* TfrmMain::CategoryButtons1() const {
    return ui->CategoryButtons1;
}
bool TfrmMain::IsApplyToAll() const {
    return ui->chkApplyToAll->isChecked();
}
QRect TfrmMain::Shape1Rect() const {
    return ui->Shape1->geometry();
}

void TfrmMain::SetModified(int flag) {
    if (g_szZelFilePath[0] != '\0' && flag != 0)
        ui->btnFileSave->setEnabled(true);
}

int TfrmMain::GetNumDefinedAxes() const {
    const TMotDevMap& map = g_ZelBuffer.MotDevMap;
    int sum = 0;
    for (int d = 0; d < UsableCount(map.nNumDevs); ++d)
        sum += map.Items[d].nNumAxes;
    return sum;
}

int TfrmMain::GetNumDefinedDi() const {
    return g_ZelBuffer.DioDevMap.nTotalDi;
}
int TfrmMain::GetNumDefinedDo() const {
    return g_ZelBuffer.DioDevMap.nTotalDo;
}

int TfrmMain::GetAxisSel() const {
    QTreeWidget* list = ui->ListView1;
    if (list->topLevelItemCount() == 0 || m_bLosingSelection)
        return -1;
    const QList<QTreeWidgetItem*> sel = list->selectedItems();
    return sel.isEmpty() ? -1 : list->indexOfTopLevelItem(sel.constFirst());
}

void TfrmMain::UpdateAxisList() {
    QTreeWidget* list = ui->ListView1;
    const int remembered = GetAxisSel();
    list->clear();
    // The document holds 64 axis records: a map that names more shows axes 0 to 63 only.
    const int rows = std::min(GetNumDefinedAxes(), kNumAxisRecords);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::number(r));
        item->setText(
            1, platform::FromLocal8Bit(g_ZelBuffer.AxisData[r].Name, sizeof g_ZelBuffer.AxisData[r].Name));
        items.append(item);
    }
    list->addTopLevelItems(items);
    // The selection follows the row number, not the axis; a list that had no selection keeps none.
    if (remembered < rows) {
        if (remembered >= 0)
            list->setCurrentItem(list->topLevelItem(remembered));
    } else if (rows > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
}

void TfrmMain::ListView1SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // One call per row that lost or gained the selection. The rows that lost it come first, and their
    // refresh finds no row selected yet (-1: the page stays as it is); the refresh for the row that
    // gained it follows, so one click refreshes the page once.
    m_bLosingSelection = true;
    for (int i = 0; i < deselected.indexes().size(); ++i)
        if (deselected.indexes()[i].column() == 0)
            ListView1SelectItem();
    m_bLosingSelection = false;
    for (int i = 0; i < selected.indexes().size(); ++i)
        if (selected.indexes()[i].column() == 0)
            ListView1SelectItem();
}

void TfrmMain::ListView1SelectItem() {
    if (m_frmMotSetBasic && m_frmMotSetBasic->isVisible())
        m_frmMotSetBasic->SetUiAll();
    if (m_frmMotSetHome && m_frmMotSetHome->isVisible())
        m_frmMotSetHome->SetUiAll();
    if (m_frmMotSetSpeed && m_frmMotSetSpeed->isVisible())
        m_frmMotSetSpeed->SetUiAll();
    if (m_frmMotSetEvent && m_frmMotSetEvent->isVisible())
        m_frmMotSetEvent->SetUiAll();
    if (m_frmMotSetAdv && m_frmMotSetAdv->isVisible())
        m_frmMotSetAdv->SetUiAll();
}

QWidget* TfrmMain::PageForItem(int category, int index) const {
    switch (category) {
    case 0:
        return index == 0 ? static_cast<QWidget*>(m_frmMotDevMap) : m_frmDioDevMap;
    case 1:
        return m_frmTitleMot;
    case 2: {
        QWidget* setup[] = {m_frmMotSetGen,  m_frmMotSetBasic, m_frmMotSetAdv,
                            m_frmMotSetHome, m_frmMotSetSpeed, m_frmMotSetEvent};
        return index >= 0 && index < 6 ? setup[index] : nullptr;
    }
    case 3:
        return index == 0 ? static_cast<QWidget*>(m_frmDiLogic) : m_frmDoLogic;
    default:
        return nullptr;
    }
}

void TfrmMain::HideAllPages() {
    QWidget* pages[] = {m_frmMotDevMap,   m_frmDioDevMap,  m_frmTitleMot,    m_frmMotSetGen,
                        m_frmMotSetBasic, m_frmMotSetHome, m_frmMotSetSpeed, m_frmMotSetEvent,
                        m_frmMotSetAdv,   m_frmDiLogic,    m_frmDoLogic};
    for (QWidget* page : pages)
        if (page)
            page->hide();
}

void TfrmMain::CategoryButtons1SelectedItemChange(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return;
    // Choosing the item whose page is on view (back from a category with the keyboard, or the list's
    // return to it after a refusal) runs nothing.
    if (item == m_itemOnView)
        return;
    const int category = ui->CategoryButtons1->indexOfTopLevelItem(item->parent());
    const int index = item->parent()->indexOfChild(item);

    if (IsOlderLayoutLoaded()) {
        platform::MessageBox(this, QStringLiteral("Convert to 64bit ZEL file first."),
                             QStringLiteral("Information"), platform::Icon::Information);
        // The list goes back to the item whose page is on view, so that what it shows chosen is what is on
        // view, and a later click on the refused item is a choice again. Not at once: the list selects
        // the row the user clicked or stepped to only after it has reported the change.
        QTimer::singleShot(0, this, &TfrmMain::ShowItemOnViewChosen);
        return;
    }
    HideAllPages();
    ui->Panel1->hide();
    ui->btnCode->hide();

    const bool perAxis = category == 2 && index >= 1;
    if (perAxis) {
        ui->Panel1->show();
        ui->btnCode->show();
        UpdateAxisList();
        if (ui->ListView1->topLevelItemCount() > 0 && ui->ListView1->selectedItems().isEmpty())
            ui->ListView1->setCurrentItem(ui->ListView1->topLevelItem(0));
    }
    m_itemOnView = item;
    if (QWidget* page = PageForItem(category, index))
        page->show();
    ui->btnCodeAll->setEnabled(perAxis);
}

void TfrmMain::ShowItemOnViewChosen() {
    QTreeWidget* list = ui->CategoryButtons1;
    if (m_itemOnView && list->currentItem() != m_itemOnView)
        list->setCurrentItem(m_itemOnView);
}

void TfrmMain::RefreshAllPages() {
    UpdateAxisList();
    if (ui->ListView1->topLevelItemCount() > 0) {
        ui->ListView1->clearSelection();
        ui->ListView1->setCurrentItem(ui->ListView1->topLevelItem(0));
    }
    m_frmMotDevMap->SetUiAll();
    m_frmDioDevMap->SetUiAll();
    m_frmTitleMot->SetUiAll();
    m_frmMotSetGen->SetUiAll();
    m_frmMotSetBasic->SetUiAll();
    m_frmMotSetHome->SetUiAll();
    m_frmMotSetSpeed->SetUiAll();
    m_frmMotSetEvent->SetUiAll();
    m_frmMotSetAdv->SetUiAll();
    m_frmDiLogic->SetUiAll(1);
    m_frmDoLogic->SetUiAll(1);
    ui->btnFileSaveAs->setEnabled(true);
    ui->btnFileSave->setEnabled(false);
}
