/*
 * Checks the speed page of an axis: its controls and captions, how selecting an axis fills them
 * from that axis's record in g_ZelBuffer, which field each control writes, when an edit marks the
 * document, and the Tab order. Each test builds a Rig from an axis count and a selected axis (-1
 * for none), then acts through the helper functions. Most tests take a byte snapshot of
 * g_ZelBuffer before acting and compare it afterwards, to show that nothing outside the expected
 * field changed.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <vector>

#include "AxisPageSupport.h"
#include "TextFit.h"
#include "axispages/SampleCodeWriter.h"
#include "axispages/TfrmMotSetSpeed.h"

class TfrmMotSetSpeedTest : public QObject {
    Q_OBJECT

    using Rig = OnePageRig<TfrmMotSetSpeed, 4>;

private slots:
    // Runs once before every slot below, so its setting covers the whole run.
    void initTestCase() { FailOnAnyWarning(); }

    void formHoldsItsControls() {
        Rig rig(0, -1); // no axis: the page shows the form's own state
        auto* page = rig.page();
        QVERIFY(page->isVisible());
        // Exact position and size, so a layout change shows up here.
        QCOMPARE(page->geometry(), QRect(399, 157, 372, 405));
        QCOMPARE(Items(rig.list("cmbVMode")), (QStringList{"CONSTANT", "TRAPEZOIDAL", "S-CURVE"}));
        // Index -1 means no speed mode is shown while no axis is selected.
        QCOMPARE(rig.list("cmbVMode")->currentIndex(), -1);
        QVERIFY(!rig.list("cmbVMode")->isEditable());
        // With no axis, every line edit on the page shows "1", whatever its field.
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            QCOMPARE(e->text(), QStringLiteral("1"));
        QVERIFY(page->findChildren<QPushButton*>().isEmpty());

        const struct {
            const char* name;
            const char* text;
            bool bold;
        } captions[] = {
            {"Label6", "Speed Mode", true},    {"Label2", "Max Speed", true},
            {"Label1", "Initial Speed", true}, {"Label7", "Work Speed", true},
            {"Label8", "Acceleration", true},  {"Label10", "Deceleration", true},
            {"Label3", "PPS", false},
        };
        for (const auto& c : captions) {
            QCOMPARE(rig.label(c.name)->text(), QString::fromLatin1(c.text));
            QCOMPARE(rig.label(c.name)->font().bold(), c.bold);
        }
        // The three note lines, red and smaller, one under the other to the right of "PPS".
        const struct {
            const char* name;
            const char* text;
        } notes[] = {
            {"Label4", "The unit of \"Max Speed\" is"},
            {"Label5", "always PPS, regardless of "},
            {"Label9", "\"Unit Speed\" change."},
        };
        // Starts at 0 so the first note only needs a positive y; each later note must lie strictly
        // below the one before it.
        int y = 0;
        for (const auto& n : notes) {
            QLabel* l = rig.label(n.name);
            QCOMPARE(l->text(), QString::fromLatin1(n.text));
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            // Both the size and the position are measured against the "PPS" caption (Label3).
            QVERIFY(l->font().pointSizeF() < rig.label("Label3")->font().pointSizeF());
            QVERIFY(l->x() >= rig.label("Label3")->geometry().right());
            QVERIFY(l->y() > y);
            y = l->y();
        }
        // The texts that do not fit are joined into the failure message, so a failing run names
        // them.
        const QStringList cut = CutTexts(page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

        // With no axis nothing is stored and, unlike the other pages, a numeric edit does not mark.
        const auto before = Bytes(g_ZelBuffer);
        Type(rig.edit("edtVel"), QStringLiteral("5"));
        Choose(rig.list("cmbVMode"), 1);
        QVERIFY(!rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    void refreshShowsTheSelectedRecord() {
        // Four axes with axis 0 selected. Record 3 is filled before SelectAxis(3), so the refresh
        // that selection triggers is what shows the values.
        Rig rig(4, 0);
        TZelAxisData& r = g_ZelBuffer.AxisData[3];
        r.VMode = 1;
        r.MaxSpeed = 4e6;
        // The values test the number format: 4e6 shows as "4000000", 0.30000000000000004 as "0.3",
        // 1.5e-7 as "1.5E-07", and 123456789012345678 is rounded to 16 significant digits,
        // "1.234567890123457E+17".
        r.VelIni = 0.30000000000000004;
        r.Vel = -5;
        r.Acc = 1.5e-7;
        r.Dec = 123456789012345678.0;
        StoreText8(r.SpeedUnit, "mm/s");
        const auto before = Bytes(g_ZelBuffer);
        rig.SelectAxis(3);
        QCOMPARE(rig.list("cmbVMode")->currentIndex(), 1);
        QCOMPARE(rig.edit("edtMaxSpeed")->text(), QStringLiteral("4000000"));
        QCOMPARE(rig.edit("edtVelIni")->text(), QStringLiteral("0.3"));
        QCOMPARE(rig.edit("edtVel")->text(), QStringLiteral("-5"));
        QCOMPARE(rig.edit("edtAcc")->text(), QStringLiteral("1.5E-07"));
        QCOMPARE(rig.edit("edtDec")->text(), QStringLiteral("1.234567890123457E+17"));
        QCOMPARE(rig.label("lblUnit4")->text(), QStringLiteral("mm/s"));
        QCOMPARE(rig.label("lblUnit1")->text(), QStringLiteral("mm/s"));
        // The acceleration and deceleration units wrap the speed unit as "(unit)/sec", so "mm/s"
        // becomes "(mm/s)/sec".
        QCOMPARE(rig.label("lblUnit2")->text(), QStringLiteral("(mm/s)/sec"));
        QCOMPARE(rig.label("lblUnit3")->text(), QStringLiteral("(mm/s)/sec"));
        QCOMPARE(rig.label("Label3")->text(), QStringLiteral("PPS")); // the maximum speed's unit stays
        // Plain text format keeps a unit string from being read as rich text.
        for (const char* name : {"lblUnit1", "lblUnit2", "lblUnit3", "lblUnit4"})
            QCOMPARE(rig.label(name)->textFormat(), Qt::PlainText);
        // A refresh only reads the record: the bytes stay the same and the document is not marked.
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());

        // VMode 3 is outside the three list items, so the list shows index -1, and the refresh
        // leaves the stored 3 as it is.
        g_ZelBuffer.AxisData[1].VMode = 3;
        rig.SelectAxis(1);
        QCOMPARE(rig.list("cmbVMode")->currentIndex(), -1);
        QCOMPARE(g_ZelBuffer.AxisData[1].VMode, 3);
    }

    void refreshAfterAxisChangeOpenAndNew() {
        Rig rig(3, 0, 2);
        // The first lambda fills the record; the second takes its expected texts from that record
        // through FormatReal, so 0.1 + 0.2 and 1e-300 are checked against the same format the page
        // uses.
        CheckRefreshes(
            rig,
            [](TZelAxisData& r) {
                r.VMode = 0;
                r.MaxSpeed = 0.1 + 0.2;
                r.Vel = 77;
                r.Dec = 1e-300;
                StoreText8(r.SpeedUnit, "rev/s");
            },
            [&](const TZelAxisData& r) {
                QCOMPARE(rig.list("cmbVMode")->currentIndex(), r.VMode);
                QCOMPARE(rig.edit("edtMaxSpeed")->text(),
                         QString::fromLatin1(FormatReal(r.MaxSpeed).c_str()));
                QCOMPARE(rig.edit("edtVel")->text(), QString::fromLatin1(FormatReal(r.Vel).c_str()));
                QCOMPARE(rig.edit("edtDec")->text(), QString::fromLatin1(FormatReal(r.Dec).c_str()));
                QCOMPARE(rig.label("lblUnit2")->text(), QStringLiteral("(%1)/sec").arg(r.SpeedUnit));
            });
    }

    // Each control writes its own field of the selected axis and nothing else, marks the document
    // and calls no library entry point.
    void eachControlWritesItsField_data() {
        // "act" is one user step on the page; "expect" applies that step's single field change to
        // the record that the result is compared with.
        QTest::addColumn<std::function<void(Rig&)>>("act");
        QTest::addColumn<std::function<void(TZelAxisData&)>>("expect");
        using Act = UserSteps<Rig>::Act;
        using Expect = UserSteps<Rig>::Expect;
        const auto type = UserSteps<Rig>::type;
        // The speed mode is chosen from the list; every other row types text into one edit through
        // UserSteps::type.
        QTest::newRow("speed mode") << Act([](Rig& r) { Choose(r.list("cmbVMode"), 0); })
                                    << Expect([](auto& r) { r.VMode = 0; });
        QTest::newRow("max speed") << type("edtMaxSpeed", "1e5") << Expect([](auto& r) { r.MaxSpeed = 1e5; });
        QTest::newRow("initial speed")
            << type("edtVelIni", "12.5") << Expect([](auto& r) { r.VelIni = 12.5; });
        QTest::newRow("work speed") << type("edtVel", "-3") << Expect([](auto& r) { r.Vel = -3; });
        QTest::newRow("acceleration") << type("edtAcc", "0") << Expect([](auto& r) { r.Acc = 0; });
        // "+8" converts to 8, so a leading plus sign is accepted.
        QTest::newRow("deceleration") << type("edtDec", "+8") << Expect([](auto& r) { r.Dec = 8; });
    }
    void eachControlWritesItsField() {
        QFETCH(std::function<void(Rig&)>, act);
        QFETCH(std::function<void(TZelAxisData&)>, expect);
        Rig rig(3, 0);
        rig.SelectAxis(2);
        // The calls recorded during setup and selection are cleared, so the empty check below
        // counts only those made by the act.
        rig.fake.calls.clear();
        // Axis 2 is the selected axis whose record is expected to change.
        UserSteps<Rig>::WritesOnly(rig, 2, act, expect);
        QVERIFY(rig.fake.calls.empty());
    }

    // The Tab key walks the controls as they stand, top to bottom.
    void keyboardOrderFollowsTheArrangement() {
        Rig rig(2, 1);
        const QStringList expected{"cmbVMode", "edtMaxSpeed", "edtVelIni", "edtVel", "edtAcc", "edtDec"};
        // Walks expected.size() Tab steps starting from the mode list.
        QCOMPARE(TabOrder(rig.w, rig.list("cmbVMode"), expected.size()), expected);
    }

    // When the work-speed edit marks the document: on the selected axis just before the conversion, with
    // "To All" after the last axis (also when there is none, never when the conversion fails), never for
    // an empty text, "-" or "+" and never with no axis selected. Only the last change is watched.
    void markingFollowsTheStore_data() {
        QTest::addColumn<bool>("toAll");
        QTest::addColumn<int>("axes");
        QTest::addColumn<int>("axis");            // selected axis, -1 none
        QTest::addColumn<QStringList>("changes"); // into the emptied edit; "<bs>" is a backspace
        QTest::addColumn<double>("stored");       // what the served axes hold afterwards (others keep 10000)
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("error");
        // The exact text expected in the one message box a failed conversion shows.
        const QString bad = QStringLiteral("'5x' is not a valid floating point value");
        // clang-format off
        QTest::newRow("axis, minus")      << false << 3 << 1  << QStringList{"-"}         << 10000.0 << false << "";
        QTest::newRow("axis, plus")       << false << 3 << 1  << QStringList{"+"}         << 10000.0 << false << "";
        // "5" stores 5; the backspace then empties the edit, which does not mark, and 5 stays
        // stored.
        QTest::newRow("axis, emptied")    << false << 3 << 1  << QStringList{"5", "<bs>"} << 5.0     << false << "";
        QTest::newRow("axis, number")     << false << 3 << 1  << QStringList{"5"}         << 5.0     << true  << "";
        // "5x" fails to convert, so one box appears and 5 stays. On a single axis the document is
        // marked before the conversion, so the row still reads marked.
        QTest::newRow("axis, x after 5")  << false << 3 << 1  << QStringList{"5", "x"}    << 5.0     << true  << bad;
        QTest::newRow("no axis, number")  << false << 3 << -1 << QStringList{"5"}         << 10000.0 << false << "";
        QTest::newRow("all, minus")       << true  << 3 << 1  << QStringList{"-"}         << 10000.0 << false << "";
        QTest::newRow("all, number")      << true  << 3 << 1  << QStringList{"5"}         << 5.0     << true  << "";
        // With To All the document is marked only after the last axis, and a failed conversion
        // stops before that, so nothing is marked.
        QTest::newRow("all, x after 5")   << true  << 3 << 1  << QStringList{"5", "x"}    << 5.0     << false << bad;
        // With no axes the conversion never runs, so nothing can fail and To All still marks.
        QTest::newRow("all none, x")      << true  << 0 << -1 << QStringList{"x"}         << 10000.0 << true  << "";
        QTest::newRow("all none, plus")   << true  << 0 << -1 << QStringList{"+"}         << 10000.0 << false << "";
        // clang-format on
    }
    void markingFollowsTheStore() {
        QFETCH(bool, toAll);
        QFETCH(int, axes);
        QFETCH(int, axis);
        QFETCH(QStringList, changes);
        QFETCH(double, stored);
        QFETCH(bool, marked);
        QFETCH(QString, error);
        Rig rig(axes, axis);
        rig.ToAll(toAll);
        QLineEdit* e = rig.edit("edtVel");
        // The edit is emptied before Save is disabled, so clearing it cannot affect the result.
        e->clear();
        for (qsizetype i = 0; i < changes.size(); ++i) {
            // Save is disabled just before the last change, so only that change can mark.
            if (i == changes.size() - 1)
                rig.Save()->setEnabled(false);
            if (changes[i] == QLatin1String("<bs>"))
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                e->insert(changes[i]);
        }
        QCOMPARE(rig.Marked(), marked);
        // Exactly one message box when an error is expected, none otherwise.
        QCOMPARE(rig.desk.boxes.size(), size_t(error.isEmpty() ? 0 : 1));
        if (!error.isEmpty())
            QCOMPARE(rig.desk.boxes[0].text, error);
        for (int a = 0; a < 4; ++a) {
            // An axis is served when it exists and is either selected or covered by To All; the
            // others must keep 10000.
            const bool served = a < axes && (toAll || a == axis);
            QCOMPARE(g_ZelBuffer.AxisData[a].Vel, served ? stored : 10000.0);
        }
    }

    void listChangeMarksAfterTheStore() {
        {
            // No axes with To All: choosing a mode still marks, yet there is no record to change.
            Rig rig(0, -1);
            rig.ToAll(true);
            const auto before = Bytes(g_ZelBuffer);
            Choose(rig.list("cmbVMode"), 0);
            QVERIFY(rig.Marked());
            QVERIFY(Bytes(g_ZelBuffer) == before);
        }
        Rig rig(2, 1);
        rig.ToAll(true);
        // Axis 2 lies beyond the two defined axes; its value 2 shows that To All writes only axes
        // 0 and 1.
        g_ZelBuffer.AxisData[2].VMode = 2;
        Choose(rig.list("cmbVMode"), 1);
        QCOMPARE(g_ZelBuffer.AxisData[0].VMode, 1);
        QCOMPARE(g_ZelBuffer.AxisData[1].VMode, 1);
        QCOMPARE(g_ZelBuffer.AxisData[2].VMode, 2);
        QVERIFY(rig.Marked());
    }
};

QTEST_MAIN(TfrmMotSetSpeedTest)
#include "TfrmMotSetSpeedTest.moc"
