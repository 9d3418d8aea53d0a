// The forms' texts whatever font the desktop gives: every page, catalogue, count dialog and the About box
// keeps its texts whole at the desktop's font and at larger ones, and a long speed unit shows whole
// beside its edit, or cut short with the whole unit in the label's tool tip.
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionGroupBox>
#include <QtTest>
#include <algorithm>

#include "AxisPageSupport.h"
#include "GuiSupport.h"
#include "TextFit.h"
#include "TfrmMainFixture.h"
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
#include "document/Text8.h"
#include "mainwindow/StartupWindows.h"
#include "platform/FormLook.h"

namespace {

// The desktop's font at `points` (0: as it is) while the value lives.
class DesktopFont {
public:
    explicit DesktopFont(qreal points) : m_desktop(QApplication::font()) {
        if (points > 0) {
            QFont larger = m_desktop;
            larger.setPointSizeF(points);
            QApplication::setFont(larger);
        }
    }
    ~DesktopFont() { QApplication::setFont(m_desktop); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont m_desktop;
};

// The windows the program makes at its start, with eight axes and each page shown once through the
// navigation (the advanced page sets its tabs up at its first show).
struct AllWindows {
    InstalledFake fake{8};
    ScriptedDesktop desk;
    TStartupWindows windows;
    QList<QWidget*> forms;

    AllWindows() {
        TfrmMain& w = windows.window;
        mainwin_test::Timer(w)->stop();
        w.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&w);
        AxisPageRig::DefineAxes(8);
        QTreeWidget* nav = w.CategoryButtons1();
        for (int c = 0; c < nav->topLevelItemCount(); ++c)
            for (int i = 0; i < nav->topLevelItem(c)->childCount(); ++i)
                nav->setCurrentItem(nav->topLevelItem(c)->child(i));
        forms = {&w,
                 w.m_frmMotDevMap,
                 w.m_frmDioDevMap,
                 w.m_frmTitleMot,
                 w.m_frmMotSetGen,
                 w.m_frmMotSetBasic,
                 w.m_frmMotSetHome,
                 w.m_frmMotSetSpeed,
                 w.m_frmMotSetEvent,
                 w.m_frmMotSetAdv,
                 w.m_frmDiLogic,
                 w.m_frmDoLogic,
                 &windows.motProdList,
                 &windows.dioProdList,
                 &windows.qx834Axes,
                 &windows.qx834Dios,
                 &windows.about};
    }
};

void DesktopFontRows() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("desktop font") << qreal(0);
    for (int points : {9, 10, 11, 12})
        QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(points))) << qreal(points);
}

} // namespace

class FormTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        mainwin_test::UsePrivateSystemDirectory("test_gui_formtext");
    }
    void cleanupTestCase() { mainwin_test::RemovePrivateSystemDirectory(); }

    // Every window the program makes reads whole; the forms' font does not follow the desktop's.
    void everyFormReadsWholeAtAnyDesktopFont_data() { DesktopFontRows(); }
    void everyFormReadsWholeAtAnyDesktopFont() {
        QFETCH(qreal, points);
        const DesktopFont desktop(points);
        AllWindows all;
        QStringList cut;
        for (QWidget* form : all.forms)
            cut << CutTexts(form); // the main window's texts include its pages'
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        for (QWidget* form : all.forms) {
            QCOMPARE(form->font().family(), QStringLiteral("Arial"));
            QCOMPARE(form->font().pointSizeF(), 8.0);
        }
    }

    // The style's margins: a glyph and its caption keep them inside their button, a control inside a
    // frame stays off its top line and sides, a header's captions keep them within their sections.
    void everythingKeepsTheStylesMargins_data() { DesktopFontRows(); }
    void everythingKeepsTheStylesMargins() {
        QFETCH(qreal, points);
        const DesktopFont desktop(points);
        AllWindows all;
        QStringList touching;
        for (QWidget* form : all.forms) {
            for (QPushButton* b : form->findChildren<QPushButton*>()) {
                const QSize need = ButtonNeeds(b);
                if (need.width() > b->width() || need.height() > b->height())
                    touching << b->objectName();
            }
            for (QGroupBox* g : form->findChildren<QGroupBox*>()) {
                QStyleOptionGroupBox opt;
                opt.initFrom(g);
                opt.text = g->title();
                opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
                const QRect inside =
                    g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g);
                for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!inside.contains(c->geometry()))
                        touching << c->objectName() + QStringLiteral(" in ") + g->objectName();
            }
            for (QHeaderView* h : form->findChildren<QHeaderView*>()) {
                if (h->isHidden())
                    continue;
                for (int i = 0; i < h->count(); ++i)
                    if (h->sectionSize(i) < h->sectionSizeHint(i))
                        touching << QStringLiteral("%1 header section %2")
                                        .arg(h->parentWidget()->objectName())
                                        .arg(i);
            }
        }
        touching.removeDuplicates();
        QVERIFY2(touching.isEmpty(), qPrintable(touching.join(QStringLiteral(" | "))));
    }

    // The unit field holds up to 30 bytes. Its longest units show whole beside the edits of the home and
    // speed pages, on two lines or a size smaller where one line has no room; a unit that cannot show
    // whole ends in "…" and the label's tool tip holds it whole.
    void longSpeedUnitsShowWholeOrInTheToolTip_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("wholeUnit");      // beside the speeds: the unit
        QTest::addColumn<bool>("wholePerSecond"); // beside the acceleration and deceleration: "(unit)/sec"
        const QString words = QStringLiteral("thousandths of a degree/second");
        const QString hangul = QStringLiteral("초당천분의일도회전수"); // 10 characters, 30 bytes
        const QString widest(30, QLatin1Char('W'));
        QTest::newRow("home, 30 letters in words") << 3 << words << true << true;
        QTest::newRow("home, 10 Hangul characters") << 3 << hangul << true << true;
        QTest::newRow("home, 30 wide letters") << 3 << widest << true << false;
        QTest::newRow("speed, 30 letters in words") << 4 << words << true << true;
        QTest::newRow("speed, 10 Hangul characters") << 4 << hangul << true << true;
        QTest::newRow("speed, 30 wide letters") << 4 << widest << true << true;
    }
    void longSpeedUnitsShowWholeOrInTheToolTip() {
        QFETCH(int, item);
        QFETCH(QString, unit);
        QFETCH(bool, wholeUnit);
        QFETCH(bool, wholePerSecond);
        QCOMPARE(unit.toUtf8().size(), 30);
        AxisPageRig rig(2);
        StoreText8(g_ZelBuffer.AxisData[1].SpeedUnit, unit.toStdString());
        rig.ShowSetupItem(item);
        rig.SelectAxis(1);
        QWidget* page = item == 3 ? static_cast<QWidget*>(rig.w.m_frmMotSetHome)
                                  : static_cast<QWidget*>(rig.w.m_frmMotSetSpeed);
        QVERIFY(page->isVisible());
        for (const char* name : {"lblUnit1", "lblUnit2", "lblUnit3", "lblUnit4"}) {
            QLabel* label = Control<QLabel>(page, name);
            const bool perSecond = label->objectName() == "lblUnit2" || label->objectName() == "lblUnit3";
            const QString expected = perSecond ? QStringLiteral("(%1)/sec").arg(unit) : unit;
            // What the label draws stays within it, on one line or more.
            QVERIFY2(QRect(QPoint(), label->size()).contains(QRect(QPoint(), label->sizeHint())), name);
            QVERIFY(label->fontMetrics().height() <= label->height());
            QVERIFY(label->font().pointSizeF() >= 7);
            if (perSecond ? wholePerSecond : wholeUnit) {
                QCOMPARE(ShownText(label), expected);
                QCOMPARE(label->toolTip(), QString());
            } else {
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
                QVERIFY(expected.startsWith(label->text().chopped(1)));
                QVERIFY(!label->text().contains(QLatin1Char('\n')));
                QCOMPARE(label->toolTip(), expected);
            }
        }
        // A short unit afterwards shows on one line in the form's font, without a tool tip.
        StoreText8(g_ZelBuffer.AxisData[0].SpeedUnit, "mm/s");
        rig.SelectAxis(0);
        QLabel* label = Control<QLabel>(page, "lblUnit2");
        QCOMPARE(label->text(), QStringLiteral("(mm/s)/sec"));
        QCOMPARE(label->toolTip(), QString());
        QCOMPARE(label->font(), page->font());
    }

    // A text cut short on its label's one line has the room the label itself lays its text out in,
    // whatever the label's frame, margin, indent and alignment: the text shows whole in a label just as
    // wide as the label asks for it, and is cut one pixel narrower.
    void elidedTextHasItsLabelsRoom_data() {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("indent");
        QTest::addColumn<Qt::Alignment>("alignment");
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("plain") << false << 0 << -1 << left;
        QTest::newRow("framed, margin, indent, right")
            << true << 3 << 5 << (Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("indent, centred") << false << 2 << 6 << Qt::Alignment(Qt::AlignCenter);
    }
    void elidedTextHasItsLabelsRoom() {
        QFETCH(bool, frame);
        QFETCH(int, margin);
        QFETCH(int, indent);
        QFETCH(Qt::Alignment, alignment);
        QWidget form;
        platform::UseFormFont(&form);
        auto* label = new QLabel(&form);
        label->setFrameStyle(frame ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        label->setMargin(margin);
        label->setIndent(indent);
        label->setAlignment(alignment);
        const QString path = QStringLiteral("/home/user/a folder/document.zel2");
        label->setText(path);
        const QSize whole = label->sizeHint();

        label->resize(whole);
        platform::ShowElided(label, path, Qt::ElideMiddle);
        QCOMPARE(label->text(), path);

        label->resize(whole.width() - 1, whole.height());
        platform::ShowElided(label, path, Qt::ElideMiddle);
        QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(label->text().endsWith(QStringLiteral("zel2")));
        QVERIFY(label->sizeHint().width() <= label->width());
    }
};

QTEST_MAIN(FormTextTest)
#include "FormTextTest.moc"
