// The main window's own frame, driven through its native window as the pointer drives it: the skin and
// the title-bar images, dragging by the title strip, the hover pictures, minimise, stay on top, the About
// box and the close image.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "DevMapTestSupport.h"
#include "TfrmMainFixture.h"
#include "mainwindow/FrameHitTest.h"
#include "mainwindow/TfrmAbout.h"
#include "platform/DialogPlacement.h"

using namespace mainwin_test;

namespace {

QLabel* Image(TfrmMain& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name));
}

// Mean brightness (0 to 255) of a picture.
double Brightness(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

} // namespace

class TfrmMainFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> prog;
    std::unique_ptr<FakeQmx> fake;
    std::unique_ptr<ScriptedDesktop> desk;
    std::unique_ptr<TfrmMain> w;

    QWindow* Native() { return w->windowHandle(); }
    void MoveTo(QPoint p) { QTest::mouseMove(Native(), p); }
    void Click(QPoint p) { QTest::mouseClick(Native(), Qt::LeftButton, {}, p); }
    // Press at `from`, move the pointer by `by` with the button held, release there.
    void Drag(QPoint from, QPoint by) {
        const QPoint pointer = Native()->mapToGlobal(from) + by;
        QTest::mousePress(Native(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Native(), from + by);
        // The window may have followed: release where the pointer is now.
        QTest::mouseRelease(Native(), Qt::LeftButton, {}, Native()->mapFromGlobal(pointer));
    }
    // Which picture of a pair is on view: exactly one of the two.
    bool Shows(const char* image, const char* other) {
        const bool shown = Image(*w, image)->isVisible();
        return shown && !Image(*w, other)->isVisible();
    }

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        UsePrivateSystemDirectory("zel_frame");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }
    void init() {
        prog = std::make_unique<ProgramDir>();
        fake = std::make_unique<FakeQmx>();
        desk = std::make_unique<ScriptedDesktop>();
        w = MakeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() {
        if (w && w->isVisible()) {
            w->SetModified(0);
            w->close();
        }
        w.reset();
        desk.reset();
        fake.reset();
        prog.reset();
    }

    // The window opens centred in the screen's free area where it fits. Where it is larger (a large
    // scale: CTest runs this once more at twice the scale), it starts at the area's edge, its top-left
    // corner with the title strip on the screen, so that it can be dragged by the strip.
    void windowOpensOnTheScreen() {
        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        const QString where = QStringLiteral("window %1,%2 %3x%4 on the area %5,%6 %7x%8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        QVERIFY2(area.contains(frame.topLeft()), qPrintable(where));
        QVERIFY2(area.contains(w->mapToGlobal(QPoint(100, 15))), qPrintable(where));
        // Along each side: the same room at both ends (give or take a pixel), or none at the start.
        const auto placed = [](int areaStart, int areaEnd, int start, int end) {
            return end - start <= areaEnd - areaStart ? std::abs((start - areaStart) - (areaEnd - end)) <= 1
                                                      : start == areaStart;
        };
        QVERIFY2(placed(area.left(), area.right(), frame.left(), frame.right()), qPrintable(where));
        QVERIFY2(placed(area.top(), area.bottom(), frame.top(), frame.bottom()), qPrintable(where));
    }

    void windowIsFramelessWithTheSkinUnderEveryControl() {
        QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(w->size(), QSize(800, 600));
        QLabel* skin = Image(*w, "imgMain");
        QCOMPARE(skin->pos(), QPoint(0, 0));
        QCOMPARE(skin->pixmap().deviceIndependentSize().toSize(), QSize(800, 600));
        // The skin lies under everything: the first child of the window.
        const QList<QWidget*> children = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.constFirst(), skin);
        // Dark title strip, light controls area.
        const QImage skinImage = skin->pixmap().toImage();
        QVERIFY(qGray(skinImage.pixel(300, 15)) < 80);
        QVERIFY(qGray(skinImage.pixel(300, 80)) > 200);
        QVERIFY(qGray(skinImage.pixel(600, 580)) > 200);
    }

    void titleBarImagesSitAtTheirPlaces() {
        struct Case {
            const char* image;
            QPoint pos;
            bool shown;
        };
        const Case cases[] = {
            {"imgAbout", {frame::kAboutLeft, 4}, true}, {"imgAboutUp", {frame::kAboutLeft, 4}, false},
            {"imgTop", {frame::kTopLeft, 4}, true},     {"imgTopUp", {frame::kTopUpRestLeft, 4}, false},
            {"imgMin", {frame::kMinLeft, 4}, true},     {"imgMinUp", {frame::kMinLeft, 4}, false},
            {"imgClose", {frame::kCloseLeft, 4}, true}, {"imgCloseUp", {frame::kCloseLeft, 4}, false},
        };
        for (const Case& c : cases) {
            QLabel* image = Image(*w, c.image);
            QVERIFY2(image, c.image);
            QCOMPARE(image->geometry(), QRect(c.pos, QSize(21, 21)));
            QCOMPARE(image->isVisible(), c.shown);
            QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(21, 21));
        }
        // The layout the hit test knows is the one on the screen.
        QCOMPARE(frame::kAboutLeft, 701);
        QCOMPARE(frame::kCloseLeft + frame::kImageSize + 7, w->width());
    }

    void hoverPicturesAreVisiblyLighter() {
        const std::pair<const char*, const char*> pairs[] = {
            {"imgAbout", "imgAboutUp"}, {"imgMin", "imgMinUp"}, {"imgClose", "imgCloseUp"}};
        for (const auto& [base, hover] : pairs) {
            const double b = Brightness(Image(*w, base)->pixmap());
            const double h = Brightness(Image(*w, hover)->pixmap());
            QVERIFY2(h > b + 20,
                     qPrintable(QStringLiteral("%1 %2, %3 %4").arg(base).arg(b).arg(hover).arg(h)));
        }
    }

    void hoverPicturesFollowThePointerOutsideTheCaption() {
        MoveTo({782, 14});
        QVERIFY(Shows("imgCloseUp", "imgClose"));
        QVERIFY(Shows("imgMin", "imgMinUp"));
        QVERIFY(Shows("imgAbout", "imgAboutUp"));
        MoveTo({794, 4});
        QVERIFY(Shows("imgClose", "imgCloseUp"));
        MoveTo({758, 25});
        QVERIFY(Shows("imgMinUp", "imgMin"));
        MoveTo({735, 14}); // the stay-on-top image has no hover picture
        QVERIFY(Shows("imgMin", "imgMinUp"));
        QVERIFY(Shows("imgTop", "imgTopUp"));

        // Leaving the About image straight into the caption leaves its hover picture shown, until the
        // pointer next moves over the window outside the caption.
        MoveTo({711, 14});
        QVERIFY(Shows("imgAboutUp", "imgAbout"));
        MoveTo({690, 14});
        QVERIFY(Shows("imgAboutUp", "imgAbout"));
        MoveTo({400, 300});
        QVERIFY(Shows("imgAbout", "imgAboutUp"));
    }

    void pressAndDragOnTheCaptionMovesTheWindow() {
        struct Case {
            QPoint press;
            bool moves;
        };
        const Case cases[] = {{{100, 15}, true},  {{698, 29}, true},  {{0, 29}, true},
                              {{100, 40}, false}, {{699, 29}, false}, {{698, 30}, false}};
        for (const Case& c : cases) {
            const QRect before = w->geometry();
            Drag(c.press, {37, 21});
            const QRect expected = c.moves ? before.translated(37, 21) : before;
            QCOMPARE(w->geometry(), expected);
        }
        // The window follows the pointer while the button is held, and stops with its release.
        const QRect before = w->geometry();
        QTest::mousePress(Native(), Qt::LeftButton, {}, {200, 10});
        QTest::mouseMove(Native(), {210, 12});
        QCOMPARE(w->geometry(), before.translated(10, 2));
        QTest::mouseMove(Native(), {200, 10}); // where the pointer now is, relative to the moved window
        QCOMPARE(w->geometry(), before.translated(10, 2));
        QTest::mouseRelease(Native(), Qt::LeftButton, {}, {200, 10});
        QTest::mouseMove(Native(), {300, 20});
        QCOMPARE(w->geometry(), before.translated(10, 2));
    }

    void pressOnAControlStaysWithItWhenThePointerReachesTheCaption() {
        // "New" pressed, the pointer taken up into the title strip and released there: the button gets
        // its release (it comes up, unclicked), and the window stays where it is.
        QPushButton* newButton = Button(*w, "btnFileNew");
        const QRect before = w->geometry();
        const QPoint onButton = newButton->geometry().center();
        QTest::mousePress(Native(), Qt::LeftButton, {}, onButton);
        QVERIFY(newButton->isDown());
        QTest::mouseMove(Native(), {100, 15});
        QTest::mouseRelease(Native(), Qt::LeftButton, {}, {100, 15});
        QVERIFY(!newButton->isDown());
        QVERIFY(desk->dialogs.empty());
        QCOMPARE(w->geometry(), before);
    }

    void stayOnTopSwitchesOnAndOffInPlace() {
        const QRect before = w->geometry();
        Click({735, 14});
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Native()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Shows("imgTopUp", "imgTop"));
        QCOMPARE(Image(*w, "imgTopUp")->pos(), QPoint(frame::kTopLeft, 4));
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), before);

        Click({735, 14});
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!Native()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Shows("imgTop", "imgTopUp"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), before);
        QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void minimiseImageAndItsHoverPictureMinimise() {
        const QRect before = w->geometry();
        // The base picture, clicked before the pointer moved over the window.
        QTest::mouseClick(Image(*w, "imgMin"), Qt::LeftButton);
        QVERIFY(w->isMinimized());
        w->showNormal();
        QVERIFY(!w->isMinimized());
        QCOMPARE(w->geometry(), before);

        // The pointer over it shows the hover picture, which takes the click.
        MoveTo({758, 14});
        QVERIFY(Shows("imgMinUp", "imgMin"));
        Click({758, 14});
        QVERIFY(w->isMinimized());
        w->showNormal();
        QCOMPARE(w->geometry(), before);
        QVERIFY(w->isVisible());
    }

    void aboutBoxOpensCentredAndModal() {
        TfrmAbout about(w.get());
        QVERIFY(!about.isVisible());
        QVERIFY(about.isModal());
        QCOMPARE(about.windowTitle(), QStringLiteral("About ZEL-Builder"));
        QCOMPARE(about.size(), QSize(393, 130));
        QVERIFY(about.font().bold());
        QCOMPARE(about.font().family(), QStringLiteral("Arial"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("ZEL-Builder V2.0.1.1"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("Varnelo Motion Environment Building Program"));
        QCOMPARE(
            about.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().deviceIndependentSize().toSize(),
            QSize(32, 32));
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(!ok->icon().isNull());

        // Moved first, so the box must follow the window, not the screen.
        w->move(w->pos() + QPoint(-40, 25));
        for (const bool byOk : {true, false}) {
            bool seen = false;
            QPoint offset;
            devmaptest::WhenShown(&about, [&] {
                seen = true;
                offset = about.frameGeometry().center() - w->frameGeometry().center();
                if (byOk) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                } else {
                    QCloseEvent close; // the window system's close request: the box's close button
                    QCoreApplication::sendEvent(about.windowHandle(), &close);
                }
            });
            Click({711, 14});
            QVERIFY(seen);
            QVERIFY2(offset.manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
            QVERIFY(!about.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
        // Its hover picture opens it too.
        QVERIFY(Shows("imgAboutUp", "imgAbout"));
        bool seen = false;
        devmaptest::WhenShown(&about, [&] {
            seen = true;
            QTest::keyClick(&about, Qt::Key_Return);
        });
        QTest::mouseClick(Image(*w, "imgAboutUp"), Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(!about.isVisible());
    }

    // A dialog's frame, not its client area, stands centred: the client area goes where the frame
    // around it is centred on the main window, whatever frame the window manager draws.
    void dialogFrameIsCentred_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("no frame") << QSize(300, 340) << QMargins();
        QTest::newRow("title bar and borders") << QSize(300, 340) << QMargins(1, 20, 1, 5);
        QTest::newRow("thick uneven frame") << QSize(340, 380) << QMargins(4, 30, 6, 4);
        QTest::newRow("odd sizes") << QSize(301, 215) << QMargins(1, 21, 1, 1);
    }
    void dialogFrameIsCentred() {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        const QRect owner(112, 84, 800, 600);
        const QPoint at = platform::CentredClientPos(owner.center(), client, frame);
        const QRect framed = QRect(at, client).marginsAdded(frame);
        // The centres, doubled: whole pixels, within one of each other where a size is odd.
        const QPoint offset = (framed.topLeft() * 2 + QPoint(framed.width(), framed.height())) -
                              (owner.topLeft() * 2 + QPoint(owner.width(), owner.height()));
        QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                .arg(framed.x())
                                .arg(framed.y())
                                .arg(framed.width())
                                .arg(framed.height())));
    }

    void closeImageAsksOnAModifiedDocument() {
        DocDir docs;
        const QString doc = docs / "doc.zel2";
        WriteBytes(doc, FileBytesOf(*DefaultImage()));
        prog->WriteCfg(doc);
        w = MakeWindow();
        w->Timer1Timer();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->SetModified(1);
        desk->answers = {platform::IDNO};
        MoveTo({782, 14});
        Click({782, 14});
        QCOMPARE(desk->boxes.size(), size_t(1));
        QCOMPARE(desk->boxes[0].text, QStringLiteral("Save changes?"));
        QCOMPARE(desk->boxes[0].caption, QStringLiteral("Confirm"));
        QVERIFY(!w->isVisible());
        QCOMPARE(prog->RecordedPath(), doc);
    }
};

QTEST_MAIN(TfrmMainFrameTest)
#include "TfrmMainFrameTest.moc"
