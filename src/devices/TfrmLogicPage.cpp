/*
 * Shows twenty channel rows of a logic map at a time, scrolled by ScrollBar1, and writes each
 * choice straight into the document's logic words. SetUiAll fills the rows from the document for
 * the current scroll position; the scroll bar and the logic lists call back into the page, and
 * m_nUpdating keeps the scroll changes that SetUiAll makes itself from starting another redraw or
 * from being taken for a choice. BindControls must run after the form is built and before the page
 * is shown or scrolled.
 */
#include "devices/TfrmLogicPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "mainwindow/TfrmMain.h"
#include "platform/FindControl.h"
#include "platform/PageEvents.h"
#include "platform/Platform.h"

TfrmLogicPage::TfrmLogicPage(QWidget* owner, ChannelCount count, LogicWords words)
    : QWidget(owner), m_count(count), m_words(words) {}

void TfrmLogicPage::BindControls() {
    for (int i = 0; i < kRows; ++i) {
        m_panChNo[i] = platform::FindControl<QLabel>(this, QStringLiteral("panChNo%1").arg(i));
        m_cmbLogic[i] = platform::FindControl<QComboBox>(this, QStringLiteral("cmbLogic%1").arg(i));
    }
    ScrollBar1 = platform::FindControl<QScrollBar>(this, QStringLiteral("ScrollBar1"));
    chkApplyAll = platform::FindControl<QCheckBox>(this, QStringLiteral("chkApplyAll"));
    m_nUpdating = 0;

    // A white page; the caption cells keep the raised-panel colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    if (auto* icon = findChild<QLabel*>(QStringLiteral("Image1")))
        icon->setPixmap(platform::StandardIcon(QStyle::SP_DriveHDIcon).pixmap(16, 16));
    for (QLabel* panel : findChildren<QLabel*>())
        if (panel->frameShape() == QFrame::Panel)
            panel->setBackgroundRole(QPalette::Button);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    for (QComboBox* list : m_cmbLogic)
        connect(list, &QComboBox::activated, this, [this, list] { cmbLogic0Change(list); });
}

int TfrmLogicPage::NumChannels() const {
    // Without the main window there are no channels: every row is disabled and a choice in a list
    // is not kept.
    return frmMain ? (frmMain->*m_count)() : 0;
}

int TfrmLogicPage::GetLogic(int ch) const {
    return GetLogicBit(g_ZelBuffer.*m_words, ch);
}

void TfrmLogicPage::SetLogic(int ch, int logic) {
    SetLogicBit(g_ZelBuffer.*m_words, ch, logic);
}

void TfrmLogicPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (platform::IsNavigationShow(event))
        FormShow();
}

void TfrmLogicPage::wheelEvent(QWheelEvent* event) {
    // The position is mapped into the scroll bar's coordinates so that it takes the event as over
    // itself; its acceptance is passed back, so a wheel it leaves unused still goes on to the
    // parents.
    QWheelEvent forwarded(ScrollBar1->mapFrom(this, event->position()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(ScrollBar1, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void TfrmLogicPage::FormShow() {
    if (!bShown) {
        // Only the first showing places the page at its fixed spot.
        move(235, 121);
        ScrollBar1->setValue(0);
    }
    SetUiAll(1);
    bShown = true;
}

void TfrmLogicPage::SetUiAll(int resetScroll) {
    m_nUpdating = 1;
    const int n = NumChannels();
    if (resetScroll != 0) {
        // Example: 52 channels give a maximum of 32, so the last view shows channels 32 to 51; 21
        // or fewer give 1.
        ScrollBar1->setMaximum(n >= kRows + 1 ? n - kRows : 1);
        ScrollBar1->setValue(0);
    }
    const int p = ScrollBar1->value();
    int i = 0;
    // Row i shows channel p + i; the loop stops early at the last channel.
    for (; i < kRows && p + i < n; ++i) {
        const int c = p + i;
        m_panChNo[i]->setEnabled(true);
        m_panChNo[i]->setText(QStringLiteral("CH %1").arg(c));
        m_cmbLogic[i]->setEnabled(true);
        // The logic bit, 0 or 1, is the list's index.
        m_cmbLogic[i]->setCurrentIndex(GetLogic(c));
    }
    // Rows past the last channel are empty and disabled; their lists keep what they showed.
    for (; i < kRows; ++i) {
        m_panChNo[i]->setText(QString());
        m_panChNo[i]->setEnabled(false);
        m_cmbLogic[i]->setEnabled(false);
    }
    m_nUpdating = 0;
}

void TfrmLogicPage::ScrollBar1Change() {
    if (m_nUpdating == 0)
        SetUiAll(0);
}

void TfrmLogicPage::cmbLogic0Change(QComboBox* sender) {
    if (m_nUpdating != 0)
        return;
    const int n = NumChannels();
    // With no channels a choice is not kept and the document is not marked modified.
    if (n < 1)
        return;
    // The row is the sender's place among the twenty lists; its channel adds the scroll position
    // to it.
    const int row =
        static_cast<int>(std::find(m_cmbLogic.begin(), m_cmbLogic.end(), sender) - m_cmbLogic.begin());
    const int logic = sender->currentIndex();
    if (chkApplyAll->isChecked()) {
        // Redrawn after every channel, so the rows on view follow the change as it sweeps the map.
        for (int c = 0; c < n; ++c) {
            SetLogic(c, logic);
            SetUiAll(0);
        }
    } else {
        SetLogic(row + ScrollBar1->value(), logic);
    }
    // The document is marked modified after any kept choice, even one equal to what it held.
    frmMain->SetModified(1);
}
