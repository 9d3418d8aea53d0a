/*
 * Implements the shared page behaviour. A navigation show places the page inside Shape1 and
 * refreshes it. Each control change goes through ListChange or NumberChange to the selected axis
 * record, or with "To All" to every target record of g_ZelBuffer. Each Apply goes through
 * ApplyToTargets, which stops at the first non-zero library status. Stored values are shown only
 * through RealText and IntText, which lets RealChange and IntChange recognise text the user left
 * alone.
 */
#include "axispages/AxisPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"
#include "platform/FormLook.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"
#include "platform/QmxGuard.h"

TAxisPage::TAxisPage(QWidget* owner, EditMarking marking) : QWidget(owner), m_marking(marking) {
    // Borderless white page.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without auto-fill, the white Window colour set in the palette is never painted.
    setAutoFillBackground(true);
}

void TAxisPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show that IsNavigationShow accepts places and refreshes the page; any other show
    // leaves the controls as they are.
    if (platform::IsNavigationShow(event))
        FormShow();
}

void TAxisPage::FormShow() {
    PlaceInShape1();
    SetUiAll();
}

void TAxisPage::PlaceInShape1() {
    const QRect s = frmMain->Shape1Rect();
    // The page sits one pixel in on every side, so it loses two pixels of width and height: Shape1
    // at (10,20), 300x200, gives the page at (11,21), 298x198.
    move(s.left() + 1, s.top() + 1);
    resize(s.width() - 2, s.height() - 2);
}

TZelAxisData* TAxisPage::SelectedRecord() {
    const int a = frmMain->GetAxisSel();
    // A selection of -1, or one past the last record, gives null, and callers then write nothing.
    return a >= 0 && a < kNumAxisRecords ? &g_ZelBuffer.AxisData[a] : nullptr;
}

int TAxisPage::TargetAxisCount() {
    // A negative count of defined axes gives 0, so the "To All" loops serve no axis.
    return std::clamp(frmMain->GetNumDefinedAxes(), 0, kNumAxisRecords);
}

void TAxisPage::ListChange(const std::function<void(TZelAxisData&)>& store) {
    // While SetUiAll fills the controls, their change signals must neither write back into the
    // records nor mark the document.
    if (m_nUpdating)
        return;
    if (frmMain->IsApplyToAll()) {
        for (int i = 0, n = TargetAxisCount(); i < n; ++i)
            store(g_ZelBuffer.AxisData[i]);
    } else {
        TZelAxisData* rec = SelectedRecord();
        if (!rec)
            return;
        store(*rec);
    }
    frmMain->SetModified(1);
}

void TAxisPage::NumberChange(QLineEdit* edit,
                             const std::function<void(TZelAxisData&, const QString&)>& store) {
    if (m_nUpdating)
        return;
    if (m_marking == EditMarking::BeforeText)
        frmMain->SetModified(1);
    const QString text = edit->text();
    // These are partial texts typed on the way to a number; converting them would raise an error
    // on every keystroke.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return;
    platform::Guarded(this, [&] {
        if (frmMain->IsApplyToAll()) {
            // Converted anew for every axis: with no defined axis nothing is converted at all.
            for (int i = 0, n = TargetAxisCount(); i < n; ++i)
                store(g_ZelBuffer.AxisData[i], text);
            // This line is reached only when every store has returned, so a failed conversion
            // leaves the document unmarked here.
            if (m_marking == EditMarking::WithStore)
                frmMain->SetModified(1);
        } else {
            TZelAxisData* rec = SelectedRecord();
            if (!rec)
                return;
            // Here the document is marked before the store, so a text that fails to convert still
            // marks it.
            if (m_marking == EditMarking::WithStore)
                frmMain->SetModified(1);
            store(*rec, text);
        }
    });
}

// An axis whose stored value the edit's text already shows keeps its bytes: its value is not converted
// back from the rounded text.
void TAxisPage::RealChange(QLineEdit* edit, double TZelAxisData::*field) {
    NumberChange(edit, [field](TZelAxisData& rec, const QString& text) {
        // This keeps a stored value whose shown text rounds it. For example, 0.1+0.2 is stored as
        // 0.30000000000000004 and shown as "0.3"; converting "0.3" back would change its bytes.
        if (text != RealText(rec.*field))
            rec.*field = platform::StrToFloat(text);
    });
}

void TAxisPage::IntChange(QLineEdit* edit, int32_t TZelAxisData::*field) {
    NumberChange(edit, [field](TZelAxisData& rec, const QString& text) {
        if (text != IntText(rec.*field))
            rec.*field = platform::StrToInt(text);
    });
}

void TAxisPage::BitsChange(QComboBox* list, uint32_t TZelAxisData::*word, int pos, int n) {
    ListChange(
        [=](TZelAxisData& r) { SetBits(r.*word, pos, n, static_cast<uint32_t>(list->currentIndex())); });
}

void TAxisPage::BitsChange(QCheckBox* box, uint32_t TZelAxisData::*word, int pos, int n) {
    ListChange([=](TZelAxisData& r) { SetBits(r.*word, pos, n, box->isChecked() ? 1u : 0u); });
}

void TAxisPage::ApplyToTargets(const std::function<int(int axis)>& send) {
    int status = 0;
    if (frmMain->IsApplyToAll()) {
        // The run stops at the first failure, so later axes are not sent.
        for (int i = 0, n = TargetAxisCount(); i < n && status == 0; ++i)
            status = send(i);
    } else {
        status = send(frmMain->GetAxisSel());
    }
    if (status != 0)
        qmxErrShowLast(static_cast<QWidget*>(this));
}

void TAxisPage::ApplyMioProperty(QComboBox* list, MioProperty code) {
    if (!platform::RequireQmx(this, qmxCfgSetMioProperty, qmxErrShowLast))
        return;
    // The index is read once, so every target axis receives the same value.
    const int value = list->currentIndex();
    ApplyToTargets([&](int axis) { return qmxCfgSetMioProperty(axis, QmxCode(code), value); });
}

void TAxisPage::ShowItem(QComboBox* list, long value) {
    list->setCurrentIndex(platform::ShownItem(list, value));
}

QString TAxisPage::RealText(double value) {
    return QString::fromLatin1(FormatReal(value).c_str());
}

QString TAxisPage::IntText(int value) {
    return QString::number(value);
}

void TAxisPage::ShowReal(QLineEdit* edit, double value) {
    platform::ShowText(edit, RealText(value));
}

void TAxisPage::ShowInt(QLineEdit* edit, int value) {
    platform::ShowText(edit, IntText(value));
}

void TAxisPage::ShowChecked(QCheckBox* box, bool checked) {
    box->setChecked(checked);
}

void TAxisPage::ShowSpeedUnit(QLabel* label, const TZelAxisData& rec, bool perSecond) {
    const QString unit = platform::FromLocal8Bit(rec.SpeedUnit, sizeof rec.SpeedUnit);
    // A unit of "mm" beside an acceleration shows as "(mm)/sec".
    platform::ShowFitted(label, perSecond ? QStringLiteral("(%1)/sec").arg(unit) : unit);
}

void TAxisPage::SetApplyGlyph(QPushButton* button) {
    platform::SetGlyph(button, QStyle::SP_DialogApplyButton);
}
