/*
 * Exercises the general-options page inside a complete main window, with message boxes and file
 * dialogs going to a scripted desktop that records each request and answers file dialogs from a
 * queue. Each test seeds the global document buffer g_ZelBuffer, refreshes every page, opens the
 * page from the category tree, and drives its widgets with simulated input. It then checks the
 * buffer fields, the recorded boxes and dialogs, and the Save button, which stands for the
 * document's modified mark. The buffer and the document path are process-wide globals, so the page
 * only sees a seeded value after the refresh that follows it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <limits>

#include "GuiSupport.h"
#include "axispages/TfrmMotSetGen.h"
#include "devices/TfrmDiLogic.h"
#include "document/Text8.h"
#include "mainwindow/TfrmMain.h"
#include "platform/UpDown.h"

namespace {
// A main window at rest after start-up: a document path is set, every page refreshed, Save disabled.
struct MainWindow {
    // Declared before the window, so it is constructed before it and destroyed after it; boxes and
    // dialogs record what the page asked for, and fileNames holds the answers handed to file
    // dialogs in order.
    ScriptedDesktop desk;
    TfrmMain w;
    // Declared after w, so the initializer reads m_frmMotSetGen from a window that is already
    // constructed.
    TfrmMotSetGen* page;
    MainWindow() : page(w.m_frmMotSetGen) {
        std::strcpy(g_szZelFilePath, "/tmp/doc.zel2");
        w.show();
    }
    // QVERIFY returns only from this helper on failure; the failure is still logged against the
    // running test. Every caller relies on a refresh leaving Save disabled, including a refresh
    // made right after an edit marked the document.
    void Refresh() {
        w.RefreshAllPages();
        QVERIFY(!SaveEnabled());
    }
    // The tree is addressed as top-level category, then child; (2, 0) is the general page, (2, 1)
    // a sibling that hides it, and (3, 0) the input-logic page.
    void Choose(int category, int index) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(category)->child(index));
    }
    void ShowGeneralPage() { Choose(2, 0); }
    bool SaveEnabled() const { return w.findChild<QPushButton*>(QStringLiteral("btnFileSave"))->isEnabled(); }
    // findChild returns null when no child has this name and type, so a renamed control makes the
    // calling test dereference null.
    template <typename T> T* Control(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* Interval() const { return Control<QLineEdit>("edtAscInterval"); }
    QLineEdit* LogFile() const { return Control<QLineEdit>("edtDlogFile"); }
    QComboBox* Level() const { return Control<QComboBox>("cmbDlogLevel"); }
    void ClickArrow(bool up) {
        auto* arrows = Control<TUpDown>("spinAscInterval");
        QTest::mouseClick(up ? arrows->UpButton() : arrows->DownButton(), Qt::LeftButton);
    }
    // count is the total number of boxes recorded so far, not the number of new ones, and only the
    // last box is checked; a third report of the same text is checked with count 3.
    void ExpectConversionError(const QString& text, size_t count = 1) {
        QCOMPARE(desk.boxes.size(), count);
        QCOMPARE(desk.boxes.back().text, QStringLiteral("'%1' is not a valid integer value").arg(text));
        QCOMPARE(desk.boxes.back().caption, QStringLiteral("ZEL Builder V2"));
        QVERIFY(desk.boxes.back().icon == platform::Icon::Stop);
    }
};
} // namespace

class TfrmMotSetGenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void showsTheDocumentsOptions() {
        MainWindow m;
        g_ZelBuffer.ShowError = 1;
        g_ZelBuffer.AscEnable = 1;
        g_ZelBuffer.AscInterval = 250;
        g_ZelBuffer.DlogLevel = 3;
        StoreText8(g_ZelBuffer.DlogFile, "/var/log/motion.log");
        m.Refresh();
        m.ShowGeneralPage();
        // The page must sit at this fixed spot in the main window once it is shown.
        QCOMPARE(m.page->pos(), QPoint(235, 121));
        QVERIFY(m.Control<QCheckBox>("chkShowError")->isChecked());
        QVERIFY(m.Control<QCheckBox>("chkAscEnable")->isChecked());
        QCOMPARE(m.Interval()->text(), QStringLiteral("250"));
        // A DlogLevel of 3 selects the list item with that index, and the check is against its
        // full caption.
        QCOMPARE(m.Level()->currentText(),
                 QStringLiteral("Level 3: Log all except some functions (IsDone, GetPostion...)"));
        QCOMPARE(m.LogFile()->text(), QStringLiteral("/var/log/motion.log"));
        QVERIFY(!m.SaveEnabled());
        QVERIFY(m.desk.boxes.empty());
    }

    // The Refresh after each step clears the mark again, so each SaveEnabled check sees only that
    // step's edit.
    void everyEditIsWrittenAtOnceAndMarksTheDocument() {
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        ClickCaption(m.Control<QCheckBox>("chkShowError"));
        QCOMPARE(g_ZelBuffer.ShowError, 1);
        QVERIFY(m.SaveEnabled());
        m.Refresh();
        QTest::mouseClick(m.Control<QCheckBox>("chkAscEnable"), Qt::LeftButton);
        QCOMPARE(g_ZelBuffer.AscEnable, 1);
        QVERIFY(m.SaveEnabled());
        m.Refresh();
        // From the default level, one Down moves the list to item 1, and the new index is stored
        // at once; DlogLevel is 16-bit, hence the cast.
        QTest::keyClick(m.Level(), Qt::Key_Down);
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(1));
        QVERIFY(m.SaveEnabled());
        m.Refresh();
        // Selecting everything first makes the typed text replace the old path, and the buffer
        // follows each keystroke.
        m.LogFile()->selectAll();
        QTest::keyClicks(m.LogFile(), "/tmp/a.log");
        QCOMPARE(LoadText8(g_ZelBuffer.DlogFile), std::string("/tmp/a.log"));
        QVERIFY(m.SaveEnabled());
        QVERIFY(m.desk.boxes.empty());
    }

    void clearingTheIntervalShowsTheConversionErrorAndKeepsTheValue() {
        MainWindow m;
        g_ZelBuffer.AscInterval = 120;
        m.Refresh();
        m.ShowGeneralPage();
        m.Interval()->selectAll();
        QTest::keyClick(m.Interval(), Qt::Key_Backspace);
        // An empty edit is reported with empty quotes, and the failed conversion neither stores
        // nor marks.
        m.ExpectConversionError(QString());
        QCOMPARE(g_ZelBuffer.AscInterval, 120);
        QVERIFY(!m.SaveEnabled());
        // Typing "7" and then "5" stores 7 and then 75, and neither is reported: the box count
        // stays at the single one from clearing.
        QTest::keyClicks(m.Interval(), "75");
        QCOMPARE(g_ZelBuffer.AscInterval, 75);
        QVERIFY(m.SaveEnabled());
        QCOMPARE(m.desk.boxes.size(), size_t(1));
    }

    // Typed values are not held to the arrows' 10 to 1000 range, and hiding the page (Choose(2,
    // 1)) collects them without clamping.
    void typedIntervalsAreStoredAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("below the arrows' range") << "5" << 5;
        QTest::newRow("above it") << "5000" << 5000;
        QTest::newRow("negative") << "-20" << -20;
    }
    void typedIntervalsAreStoredAsTyped() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        m.Interval()->selectAll();
        QTest::keyClicks(m.Interval(), typed);
        QCOMPARE(g_ZelBuffer.AscInterval, stored);
        m.Choose(2, 1);
        QCOMPARE(g_ZelBuffer.AscInterval, stored);
    }

    // The arrows clamp to 10..1000: 1000 up and 10 down stay put, while a typed 5 stepped up goes
    // to 10 rather than 6, and 5000 stepped down goes to 1000.
    void arrowsStepWithinTenToThousand_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        QTest::newRow("50 up") << "50" << true << 51;
        QTest::newRow("50 down") << "50" << false << 49;
        QTest::newRow("1000 up") << "1000" << true << 1000;
        QTest::newRow("10 down") << "10" << false << 10;
        QTest::newRow("typed 5, up") << "5" << true << 10;
        QTest::newRow("typed 5000, down") << "5000" << false << 1000;
    }
    void arrowsStepWithinTenToThousand() {
        QFETCH(QString, shown);
        QFETCH(bool, up);
        QFETCH(int, result);
        MainWindow m;
        m.ShowGeneralPage();
        // The text is set before Refresh, yet the arrow result steps from it, so the page must
        // store text set this way and the refresh re-reads that same value; Refresh then clears
        // any mark it made.
        m.Interval()->setText(shown);
        m.Refresh();
        m.ClickArrow(up);
        QCOMPARE(m.Interval()->text(), QString::number(result));
        QCOMPARE(g_ZelBuffer.AscInterval, result);
        // Only a step that changes the number marks the document: "1000 up" and "10 down" leave
        // Save disabled.
        QCOMPARE(m.SaveEnabled(), QString::number(result) != shown);
    }

    // With the edit empty, the arrows step from the last number that was stored, 700, so the first
    // click gives 701, and two Down keys then give 699. None of these steps adds a box.
    void arrowsAfterTheEditWasClearedStepFromItsLastNumber() {
        MainWindow m;
        g_ZelBuffer.AscInterval = 700;
        m.Refresh();
        m.ShowGeneralPage();
        m.Interval()->clear();
        m.ExpectConversionError(QString());
        m.ClickArrow(true);
        QCOMPARE(m.Interval()->text(), QStringLiteral("701"));
        QCOMPARE(g_ZelBuffer.AscInterval, 701);
        QTest::keyClick(m.Interval(), Qt::Key_Down); // the arrow keys in the edit step too
        QTest::keyClick(m.Interval(), Qt::Key_Down);
        QCOMPARE(g_ZelBuffer.AscInterval, 699);
        QCOMPARE(m.desk.boxes.size(), size_t(1));
    }

    // A stored level with no list item leaves the list unselected; hiding the page and an explicit
    // collection both keep the 7 as it is.
    void aLevelOutsideTheListStaysUntilTheUserPicksAnItem() {
        MainWindow m;
        g_ZelBuffer.DlogLevel = 7;
        m.Refresh();
        m.ShowGeneralPage();
        QCOMPARE(m.Level()->currentIndex(), -1);
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(7));
        m.Choose(2, 1); // hiding the page collects it
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(7));
        m.page->GetUiAll(); // as Save and Save As do
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(7));
        QVERIFY(!m.SaveEnabled()); // collecting does not mark the document
        m.ShowGeneralPage();
        QTest::keyClick(m.Level(), Qt::Key_Down);
        QCOMPARE(m.Level()->currentIndex(), 0);
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(0));
        QVERIFY(m.SaveEnabled());
    }

    // A document from elsewhere: a log path in another encoding, flags that are neither 0 nor 1. Showing,
    // refreshing, hiding and collecting the page leave every byte as it was; the user's own edit of the
    // path stores what the user sees.
    void bytesNobodyEditedStayAsTheyAre() {
        MainWindow m;
        // sizeof includes the terminator, so memcpy copies it along with the path.
        const char legacyPath[] = "C:\\\xB7\xCE\xB1\xD7.log";
        std::memcpy(g_ZelBuffer.DlogFile, legacyPath, sizeof legacyPath);
        g_ZelBuffer.ShowError = 5;
        g_ZelBuffer.AscEnable = -1;
        g_ZelBuffer.DlogLevel = 3;
        // A whole-buffer copy, compared byte for byte below, so any field the page rewrites shows
        // up.
        const TZelData_V2 before = g_ZelBuffer;
        m.Refresh();
        m.ShowGeneralPage();
        QVERIFY(m.Control<QCheckBox>("chkShowError")->isChecked());
        // Only the ASCII prefix is checked, since how the remaining bytes display depends on their
        // decoding.
        QVERIFY(m.LogFile()->text().startsWith(QStringLiteral("C:\\")));
        m.page->SetUiAll();
        m.Choose(2, 1); // hiding the page collects it
        m.page->GetUiAll();
        // ShowError 5 and AscEnable -1 survive even though the checkboxes show them as checked, so
        // an unchanged control writes nothing back.
        QCOMPARE(std::memcmp(&before, &g_ZelBuffer, sizeof before), 0);
        QVERIFY(!m.SaveEnabled());

        m.ShowGeneralPage();
        // end(false) moves the cursor to the end without selecting, so the Backspace deletes the
        // last character, which is a user edit of the path.
        m.LogFile()->end(false);
        QTest::keyClick(m.LogFile(), Qt::Key_Backspace);
        const QByteArray edited = m.LogFile()->text().toUtf8();
        QCOMPARE(QByteArray(g_ZelBuffer.DlogFile), edited);
        QVERIFY(edited.startsWith("C:\\\xEF\xBF\xBD")); // as shown: replacement characters
        QVERIFY(m.SaveEnabled());
    }

    // The invalid interval is reported again when the page is hidden, while the valid controls are
    // still collected and navigation still goes ahead.
    void hidingWithoutAnIntervalReportsOnceAndCollectsTheRest() {
        MainWindow m;
        g_ZelBuffer.AscInterval = 300;
        m.Refresh();
        m.ShowGeneralPage();
        ClickCaption(m.Control<QCheckBox>("chkShowError"));
        QTest::keyClick(m.Level(), Qt::Key_Down);
        m.Interval()->selectAll();
        QTest::keyClicks(m.Interval(), "x");
        m.ExpectConversionError(QStringLiteral("x"));
        // Behind the page's back, so that only the collection can bring the controls' values back.
        g_ZelBuffer.ShowError = 0;
        g_ZelBuffer.DlogLevel = 4;
        StoreText8(g_ZelBuffer.DlogFile, "elsewhere");
        // Collecting on hide puts back what the controls show: ShowError 1, level 1, and the log
        // path still shown from the refresh. The interval keeps its last good value, 300.
        m.Choose(3, 0); // Input Logic
        m.ExpectConversionError(QStringLiteral("x"), 2);
        QVERIFY(m.w.m_frmDiLogic->isVisible());
        QVERIFY(!m.page->isVisible());
        QCOMPARE(g_ZelBuffer.ShowError, 1);
        QCOMPARE(g_ZelBuffer.AscInterval, 300);
        QCOMPARE(g_ZelBuffer.DlogLevel, int16_t(1));
        QCOMPARE(LoadText8(g_ZelBuffer.DlogFile), std::string("C:\\VarnMotion.log"));
        // A save's collection of the hidden page reports once as well.
        m.page->GetUiAll();
        m.ExpectConversionError(QStringLiteral("x"), 3);
    }

    void browseConfirmedStoresTheName() {
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        // Queued before the click, so the save dialog opened by the browse button returns this
        // name.
        m.desk.fileNames.push_back(QStringLiteral("/home/user/axes.log"));
        QTest::mouseClick(m.Control<QPushButton>("btnDlogBrowse"), Qt::LeftButton);
        QCOMPARE(m.desk.dialogs.size(), size_t(1));
        const platform::FileDialogRequest& r = m.desk.dialogs[0];
        QVERIFY(r.save);
        QCOMPARE(r.filter,
                 QStringLiteral("Log file (*.log)|*.log|Text file (*.txt)|*.txt|All files (*.*)|*.*"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("log"));
        QVERIFY(r.title.isEmpty());
        QVERIFY(r.initialPath.isEmpty());
        QVERIFY(!r.confirmOverwrite);
        QCOMPARE(m.LogFile()->text(), QStringLiteral("/home/user/axes.log"));
        QCOMPARE(LoadText8(g_ZelBuffer.DlogFile), std::string("/home/user/axes.log"));
        QVERIFY(m.SaveEnabled());
    }

    void browseCancelledChangesNothing() {
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        const TZelData_V2 before = g_ZelBuffer;
        // An empty answer stands for a cancelled dialog.
        m.desk.fileNames.push_back(std::nullopt);
        QTest::mouseClick(m.Control<QPushButton>("btnDlogBrowse"), Qt::LeftButton);
        QCOMPARE(m.desk.dialogs.size(), size_t(1));
        // The edit still shows the default log path that the refresh put there.
        QCOMPARE(m.LogFile()->text(), QStringLiteral("C:\\VarnMotion.log"));
        QCOMPARE(std::memcmp(&before, &g_ZelBuffer, sizeof before), 0);
        QVERIFY(!m.SaveEnabled());
    }

    // Texts wider than their edits show their start, whatever the edits showed before: the stored
    // interval and log path when the page is shown, a chosen log path after the browse dialog.
    void editsFilledByTheProgramShowTheirStart() {
        MainWindow m;
        // The most negative 32-bit value gives the widest interval text, 11 characters.
        g_ZelBuffer.AscInterval = std::numeric_limits<int32_t>::min();
        StoreText8(g_ZelBuffer.DlogFile, "/var/log/machines/line-4/cell-12/axes-and-channels.log");
        m.ShowGeneralPage();
        // The interval's widest number fits its field in the forms' font; the log path does not.
        QVERIFY(TextOverflows(m.LogFile()));
        for (QLineEdit* edit : {m.Interval(), m.LogFile()})
            QVERIFY2(ShowsItsStart(edit), qPrintable(edit->objectName()));
        QCOMPARE(m.Interval()->text(), QStringLiteral("-2147483648"));

        // The cursor is put at the end so that the edit has scrolled away from its start before
        // the browse replaces the text.
        m.LogFile()->setFocus();
        m.LogFile()->end(false);
        m.desk.fileNames.push_back(QStringLiteral("/home/user/machines/line-4/cell-12/debug-level-4.log"));
        QTest::mouseClick(m.Control<QPushButton>("btnDlogBrowse"), Qt::LeftButton);
        QCOMPARE(m.LogFile()->text(), QStringLiteral("/home/user/machines/line-4/cell-12/debug-level-4.log"));
        QVERIFY(TextOverflows(m.LogFile()));
        QVERIFY(ShowsItsStart(m.LogFile()));
    }

    // The path field keeps at most 661 bytes, as the ASCII row shows. 661 is not a multiple of 3,
    // so only 220 three-byte characters (660 bytes) are kept, and a 221st is never split.
    void aLongLogFilePathIsCutToItsRoom_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("storedBytes");
        QTest::newRow("700 ASCII") << (QStringLiteral("/") + QString(699, QLatin1Char('a'))) << 661;
        QTest::newRow("300 Hangul") << QString(300, QChar(0xAC00)) << 660; // 3-byte characters, never split
    }
    void aLongLogFilePathIsCutToItsRoom() {
        QFETCH(QString, path);
        QFETCH(int, storedBytes);
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        // A known pattern in Tail must come through both the browse and a later collection
        // unchanged.
        const uint8_t tail[4] = {0xA1, 0xB2, 0xC3, 0xD4};
        std::memcpy(g_ZelBuffer.Tail, tail, 4);
        m.desk.fileNames.push_back(path);
        QTest::mouseClick(m.Control<QPushButton>("btnDlogBrowse"), Qt::LeftButton);
        QCOMPARE(static_cast<int>(std::strlen(g_ZelBuffer.DlogFile)), storedBytes);
        // A cut inside a multi-byte character would decode to invalid text and fail this check.
        QVERIFY(QString::fromUtf8(g_ZelBuffer.DlogFile).isValidUtf16());
        QVERIFY(path.startsWith(QString::fromUtf8(g_ZelBuffer.DlogFile)));
        QCOMPARE(std::memcmp(g_ZelBuffer.Tail, tail, 4), 0);
        m.page->GetUiAll();
        QCOMPARE(static_cast<int>(std::strlen(g_ZelBuffer.DlogFile)), storedBytes);
        QCOMPARE(std::memcmp(g_ZelBuffer.Tail, tail, 4), 0);
    }

    // Minimising and restoring, and then closing, must not count as leaving the page: the empty
    // interval is not reported again.
    void minimisingTheWindowIsNoHandOver() {
        MainWindow m;
        m.Refresh();
        m.ShowGeneralPage();
        m.Interval()->clear();
        m.ExpectConversionError(QString());
        m.w.showMinimized();
        m.w.showNormal();
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.Interval()->text(), QString()); // the user's text is still there to finish
        QVERIFY(!m.SaveEnabled());
        m.w.close();
        QCOMPARE(m.desk.boxes.size(), size_t(1));
    }
};

QTEST_MAIN(TfrmMotSetGenTest)
#include "TfrmMotSetGenTest.moc"
