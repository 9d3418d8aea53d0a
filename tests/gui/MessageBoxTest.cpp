// The real message box, pressed as a user presses it: every kind of box, its buttons, Enter, Escape and
// the window's close request, with no scripted answer in between. Also the titles the windows carry,
// where the box stands when its owner is not on the screen, and the debugger notes.
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "GuiSupport.h"
#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "devices/TfrmQx834Dios.h"
#include "platform/Platform.h"

using platform::Buttons;

namespace {

// What a user does to the box on the screen, one step after another.
enum class Act { ClickOk, ClickCancel, ClickYes, ClickNo, Enter, Escape, Close };

QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Keys go where a user's keys go: to the control with the focus, else to the box.
void Key(QMessageBox* box, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == box ? target : static_cast<QWidget*>(box), key);
}

void Do(QMessageBox* box, Act act) {
    const auto click = [box](QMessageBox::StandardButton b) {
        if (QAbstractButton* button = box->button(b))
            QTest::mouseClick(button, Qt::LeftButton);
    };
    switch (act) {
    case Act::ClickOk:
        return click(QMessageBox::Ok);
    case Act::ClickCancel:
        return click(QMessageBox::Cancel);
    case Act::ClickYes:
        return click(QMessageBox::Yes);
    case Act::ClickNo:
        return click(QMessageBox::No);
    case Act::Enter:
        return Key(box, Qt::Key_Return);
    case Act::Escape:
        return Key(box, Qt::Key_Escape);
    case Act::Close:
        box->close(); // the window system's close request (the title bar's close button)
        return;
    }
}

struct BoxRun {
    int answer = 0;
    QString windowTitle;   // what the window system is given for the box's window
    QStringList stillOpen; // the steps after which the box was still on the screen
    QRect geometry;
};

// Shows the real box and performs `acts` in order once it is up; a box still open after the last step is
// ended with its first button so that a failing test cannot hang.
BoxRun Run(Buttons buttons, const QList<Act>& acts, QWidget* owner = nullptr,
           const QString& caption = QStringLiteral("Confirm")) {
    BoxRun run;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = OpenBox();
        if (!box)
            return;
        run.windowTitle = box->windowHandle() ? box->windowHandle()->title() : QString();
        run.geometry = box->frameGeometry();
        for (int i = 0; i < acts.size(); ++i) {
            Do(box, acts[i]);
            QCoreApplication::processEvents();
            if (box->isVisible())
                run.stillOpen << QString::number(i);
        }
        if (box->isVisible())
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    });
    run.answer = platform::MessageBox(owner, QStringLiteral("Save changes?"), caption,
                                      platform::Icon::Question, buttons);
    return run;
}

} // namespace

Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(QList<Act>)

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void everyButtonAnswersForItself_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QList<Act>>("acts");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stillOpenAfter"); // steps after which the box was still up

        using A = Act;
        // OK box: OK, Enter, Escape and the close button all answer OK.
        QTest::newRow("OK: OK") << Buttons::OK << QList<Act>{A::ClickOk} << 1 << "";
        QTest::newRow("OK: Enter") << Buttons::OK << QList<Act>{A::Enter} << 1 << "";
        QTest::newRow("OK: Escape") << Buttons::OK << QList<Act>{A::Escape} << 1 << "";
        QTest::newRow("OK: close") << Buttons::OK << QList<Act>{A::Close} << 1 << "";
        // OK/Cancel: OK is OK, not Cancel.
        QTest::newRow("OK/Cancel: OK") << Buttons::OKCancel << QList<Act>{A::ClickOk} << 1 << "";
        QTest::newRow("OK/Cancel: Cancel") << Buttons::OKCancel << QList<Act>{A::ClickCancel} << 2 << "";
        QTest::newRow("OK/Cancel: Enter") << Buttons::OKCancel << QList<Act>{A::Enter} << 1 << "";
        QTest::newRow("OK/Cancel: Escape") << Buttons::OKCancel << QList<Act>{A::Escape} << 2 << "";
        QTest::newRow("OK/Cancel: close") << Buttons::OKCancel << QList<Act>{A::Close} << 2 << "";
        // Yes/No: only Yes or No answers; Escape and the close request leave the box waiting.
        QTest::newRow("Yes/No: Yes") << Buttons::YesNo << QList<Act>{A::ClickYes} << 6 << "";
        QTest::newRow("Yes/No: No") << Buttons::YesNo << QList<Act>{A::ClickNo} << 7 << "";
        QTest::newRow("Yes/No: Enter") << Buttons::YesNo << QList<Act>{A::Enter} << 6 << "";
        QTest::newRow("Yes/No: Escape, close, then Yes")
            << Buttons::YesNo << QList<Act>{A::Escape, A::Close, A::ClickYes} << 6 << "0,1";
        QTest::newRow("Yes/No: Escape, then No")
            << Buttons::YesNo << QList<Act>{A::Escape, A::ClickNo} << 7 << "0";
        // Yes/No/Cancel: Escape and the close request are Cancel.
        QTest::newRow("Yes/No/Cancel: Yes") << Buttons::YesNoCancel << QList<Act>{A::ClickYes} << 6 << "";
        QTest::newRow("Yes/No/Cancel: No") << Buttons::YesNoCancel << QList<Act>{A::ClickNo} << 7 << "";
        QTest::newRow("Yes/No/Cancel: Cancel")
            << Buttons::YesNoCancel << QList<Act>{A::ClickCancel} << 2 << "";
        QTest::newRow("Yes/No/Cancel: Enter") << Buttons::YesNoCancel << QList<Act>{A::Enter} << 6 << "";
        QTest::newRow("Yes/No/Cancel: Escape") << Buttons::YesNoCancel << QList<Act>{A::Escape} << 2 << "";
        QTest::newRow("Yes/No/Cancel: close") << Buttons::YesNoCancel << QList<Act>{A::Close} << 2 << "";
    }
    void everyButtonAnswersForItself() {
        QFETCH(Buttons, buttons);
        QFETCH(QList<Act>, acts);
        QFETCH(int, answer);
        QFETCH(QString, stillOpenAfter);
        const BoxRun run = Run(buttons, acts);
        QCOMPARE(run.answer, answer);
        QCOMPARE(run.stillOpen.join(','), stillOpenAfter);
    }

    // The box's window carries the caption alone, nothing appended.
    void boxWindowTitleIsTheCaption() {
        const BoxRun run = Run(Buttons::OK, {Act::ClickOk}, nullptr, QStringLiteral("Information"));
        QCOMPARE(run.windowTitle, QStringLiteral("Information"));
    }

    // A path or a name that looks like markup shows as the characters it is.
    void textThatLooksLikeMarkupShowsAsItIs() {
        const QString text = QStringLiteral("Fail to open \"/tmp/<i>a</i> & <b>b.zel2\"!");
        QString shown;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = OpenBox();
            if (!box)
                return;
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == text && label->textFormat() == Qt::PlainText)
                    shown = label->text();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        });
        platform::MessageBox(nullptr, text, QStringLiteral("File Error"), platform::Icon::Stop, Buttons::OK);
        QCOMPARE(shown, text);
    }

    // The frame of a Yes/No box offers nothing but its title: no close, minimise or maximise button and no
    // window menu (which holds Close), as the box must be answered Yes or No; it stays modal. The other
    // boxes keep their close button, which answers for them.
    void onlyTheYesNoBoxOffersNoClose_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<bool>("answerRequired");
        QTest::newRow("Yes/No") << Buttons::YesNo << true;
        QTest::newRow("OK") << Buttons::OK << false;
        QTest::newRow("OK/Cancel") << Buttons::OKCancel << false;
        QTest::newRow("Yes/No/Cancel") << Buttons::YesNoCancel << false;
    }
    void onlyTheYesNoBoxOffersNoClose() {
        QFETCH(Buttons, buttons);
        QFETCH(bool, answerRequired);
        Qt::WindowFlags flags;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = OpenBox();
            flags = box->windowHandle()->flags();
            modal = box->isModal();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        });
        platform::MessageBox(nullptr, QStringLiteral("Save changes?"), QStringLiteral("Confirm"),
                             platform::Icon::Question, buttons);
        QVERIFY(modal);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), !answerRequired);
        if (answerRequired) {
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        }
    }

    // A box is wide enough for a title bar to show its title whole: the title in the desktop's font in
    // bold, and beside it the frame's icon and buttons, each about as wide as the bar is high.
    void boxHoldsItsTitle_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<platform::Buttons>("buttons");
        QTest::newRow("Conversion Result") << QStringLiteral("Conversion Result") << Buttons::OK;
        QTest::newRow("Information") << QStringLiteral("Information") << Buttons::OK;
        QTest::newRow("Confirm, Yes/No") << QStringLiteral("Confirm") << Buttons::YesNo;
        QTest::newRow("long caption")
            << QStringLiteral("A caption much longer than the text of its box") << Buttons::OK;
    }
    void boxHoldsItsTitle() {
        QFETCH(QString, caption);
        QFETCH(platform::Buttons, buttons);
        QSize size;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = OpenBox();
            if (!box)
                return;
            size = box->size();
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        });
        platform::MessageBox(nullptr, QStringLiteral("Conversion success!"), caption, platform::Icon::None,
                             buttons);
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        const int needed = fm.horizontalAdvance(caption) + 4 * fm.height();
        QVERIFY2(size.width() >= needed,
                 qPrintable(QStringLiteral("%1 wide, %2 needed").arg(size.width()).arg(needed)));
        // No taller for it: the text does not wrap.
        QVERIFY(size.height() < 3 * fm.height() + 60);
    }

    // The dialogs' windows carry their captions alone.
    void dialogWindowTitlesAreTheirCaptions() {
        TfrmMotProdList mot;
        TfrmDioProdList dio;
        TfrmQx834Axes axes;
        TfrmQx834Dios dios;
        const std::pair<QWidget*, QString> dialogs[] = {{&mot, QStringLiteral("frmMotProdList")},
                                                        {&dio, QStringLiteral("frmDioProdList")},
                                                        {&axes, QStringLiteral("frmQx834Axes")},
                                                        {&dios, QStringLiteral("frmQx834Dios")}};
        for (const auto& [dialog, caption] : dialogs) {
            dialog->show();
            QVERIFY(dialog->windowHandle());
            QCOMPARE(dialog->windowHandle()->title(), caption);
            dialog->hide();
        }
    }

    // A box whose owner is not on the screen yet (the start-up's load-failure box) stands in the middle
    // of the screen, not over the place the owner will take.
    void boxOfAnOwnerNotYetShownIsCentredOnTheScreen() {
        QWidget owner;
        owner.setGeometry(0, 0, 200, 100);
        const BoxRun run = Run(Buttons::OK, {Act::ClickOk}, &owner, QStringLiteral("File Error"));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((run.geometry.center() - screenCentre).manhattanLength() <= 10,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4, screen centre %5,%6")
                                .arg(run.geometry.x())
                                .arg(run.geometry.y())
                                .arg(run.geometry.width())
                                .arg(run.geometry.height())
                                .arg(screenCentre.x())
                                .arg(screenCentre.y())));
    }

    // The debugger notes stay off the terminal unless the logging rules ask for them.
    void debugNotesAreOffByDefault() {
        static QStringList seen;
        seen.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
                seen << QStringLiteral("%1: %2").arg(QLatin1String(ctx.category), msg);
            });
        platform::DebugOutput("Debug Test");
        QVERIFY(seen.isEmpty());
        QLoggingCategory::setFilterRules(QStringLiteral("zelbuilder.debugger=true"));
        platform::DebugOutput("Debug Test");
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        QCOMPARE(seen, QStringList{QStringLiteral("zelbuilder.debugger: Debug Test")});
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
