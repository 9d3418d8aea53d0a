// A widget test process as every widget test runs it, with faults put in on purpose: ctest runs single
// test functions of it and checks that a warning fails the function it comes up in, whichever function
// that is, and that only the offscreen platform's own remark (on that platform) and expected messages
// let it pass.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "GuiSupport.h"

class WarningGuardProbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void clean() { QVERIFY(true); }

    // A button bound by name to a slot its receiver does not have.
    void brokenBinding() {
        QPushButton button;
        QWidget receiver;
        connect(&button, SIGNAL(clicked()), &receiver, SLOT(noSuchSlot()));
    }

    void criticalMessage() { qCritical("a critical message"); }

    // A real message box on the offscreen platform, closed as soon as it shows.
    void realMessageBox() {
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        QMessageBox::information(nullptr, QStringLiteral("Caption"), QStringLiteral("Text"));
    }

    // The offscreen platform's remark, word for word: let through on that platform only.
    void platformRemark() { qWarning("This plugin does not support propagateSizeHints()"); }
    void remarkWithMore() { qWarning("This plugin does not support propagateSizeHints() of ours"); }

    // A message the test expects is no fault.
    void expectedWarning() {
        QTest::ignoreMessage(QtWarningMsg, "expected");
        qWarning("expected");
    }
};

QTEST_MAIN(WarningGuardProbe)
#include "WarningGuardProbe.moc"
