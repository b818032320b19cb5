/*
 * Drives the cell view inside the whole form: the size fields set the window, clicks light cells,
 * and buttons clear the grid or walk through the output text. The outcome is read in up to three
 * places, the grid's cells, the state of the lamp and the pixels of the grabbed box, since a lamp
 * can be hidden or wrongly painted while its cell is right. All 144 lamps exist throughout; the
 * window only decides which of them show. Each test starts on a fresh form, opened in init and
 * dropped in cleanup.
 */
#include "FormFixture.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"

#include <QImage>

namespace {

const QColor Lime(0, 255, 0);
const QColor Black(0, 0, 0);

// A point of the body clear of the rim and of the highlight.
constexpr QPoint BodyPoint{10, 10};

} // namespace

class CellViewTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Renders the box with its child lamps into a picture whose origin is the box's corner.
    // Positions in the box serve as pixel positions in it as long as the device pixel ratio is 1.
    QImage Box() const { return form->GroupBox5->grab().toImage(); }

    // A lamp's pos() is relative to the box, its parent, and stays valid while the lamp is hidden;
    // then the colour read is that of whatever the box shows there.
    QColor BodyColour(const QImage& box, int r, int c) const { return box.pixelColor(Lamp(r, c)->pos() + BodyPoint); }

    void SetWindow(int width, int height) const
    {
        // The fields are set one after the other, so on the way from 12 x 3 to 3 x 12 they hold 3
        // x 3 for a moment.
        form->SpinEdit1->setText(QString::number(width));
        form->SpinEdit2->setText(QString::number(height));
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void lampsStandInRowsAndColumns()
    {
        for (int r = 1; r <= 12; ++r) {
            for (int c = 1; c <= 12; ++c) {
                const LedLamp* lamp = Lamp(r, c);
                QCOMPARE(lamp->objectName(), QStringLiteral("JvLED%1").arg(glyph::DotGrid::CellIndex(r, c)));
                QCOMPARE(lamp->parentWidget(), form->GroupBox5);
                // Lamps are 17 pixels wide but 16 apart, so neighbours share one pixel. Lamp (7,
                // 5) stands at x = 8 + 16 * 4 = 72 and y = 16 + 16 * 6 = 112.
                QCOMPARE(lamp->geometry(), QRect(8 + 16 * (c - 1), 16 + 16 * (r - 1), 17, 17));
                // A fresh form has a window of 5 columns and 7 rows. isHidden asks about the
                // lamp's own state, where isVisible would also depend on its parents.
                QCOMPARE(lamp->isHidden(), c > 5 || r > 7);
                QVERIFY(!lamp->Status());
                QCOMPARE(lamp->ColorOn(), Lime);
                QCOMPARE(lamp->ColorOff(), Black);
            }
        }
        const QImage box = Box();
        QCOMPARE(BodyColour(box, 7, 5), Black);
        // No lamp is drawn where a hidden one stands.
        QCOMPARE(box.pixelColor(Lamp(7, 6)->pos() + BodyPoint), box.pixelColor(Lamp(12, 12)->pos() + BodyPoint));
        // The comparison above would also hold if both places showed a dark lamp; a colour other
        // than black excludes that.
        QVERIFY(box.pixelColor(Lamp(7, 6)->pos() + BodyPoint) != Black);
    }

    void windowShowsOnlyItsLamps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("shown");
        QTest::newRow("12 x 12") << 12 << 12 << 144;
        QTest::newRow("3 x 12") << 3 << 12 << 36;
        QTest::newRow("above 12 acts as 12") << 40 << 13 << 144;
        QTest::newRow("width 0") << 0 << 7 << 0;
        QTest::newRow("height below 0") << 5 << -1 << 0;
    }

    void windowShowsOnlyItsLamps()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, shown);
        SetWindow(width, height);
        // The count checks the number written in the data row, independently of InWindow, which
        // the loop below relies on.
        QCOMPARE(ShownLamps(), shown);
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 12; ++c)
                QCOMPARE(Lamp(r, c)->isHidden(), !glyph::DotGrid::InWindow(r, c, width, height));
    }

    // However the size goes, the lamps shown, and the lamps drawn, are
    // the window's and no others.
    void sizeChangesShowExactlyTheWindowsLamps_data()
    {
        QTest::addColumn<QList<QSize>>("steps");
        QTest::newRow("wider, then back") << QList<QSize>{{3, 7}, {12, 7}, {3, 7}};
        QTest::newRow("taller and narrower at once") << QList<QSize>{{12, 3}, {3, 12}};
        QTest::newRow("to nothing and back") << QList<QSize>{{8, 8}, {0, 8}, {8, 8}, {8, 0}, {12, 12}};
        QTest::newRow("one step at a time") << QList<QSize>{{5, 7}, {6, 7}, {6, 8}, {5, 8}, {5, 7}};
        QTest::newRow("the same size twice") << QList<QSize>{{10, 10}, {10, 10}, {1, 1}};
    }

    void sizeChangesShowExactlyTheWindowsLamps()
    {
        QFETCH(QList<QSize>, steps);
        // A hidden lamp takes no click, so the window is opened fully before all 144 cells are
        // lit. From then on a lamp inside the window must be lime and any other colour is an
        // error.
        SetWindow(12, 12);
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 12; ++c)
                ClickLamp(r, c);
        for (const QSize step : steps) {
            SetWindow(step.width(), step.height());
            // A new picture for each step, with the background colour sampled from the same
            // picture it is compared with.
            const QImage box = Box();
            // Between the box's frame and the first column of lamps.
            const QColor background = box.pixelColor(Lamp(1, 1)->pos() + QPoint(-4, BodyPoint.y()));
            for (int r = 1; r <= 12; ++r) {
                for (int c = 1; c <= 12; ++c) {
                    const bool inside = glyph::DotGrid::InWindow(r, c, step.width(), step.height());
                    QCOMPARE(Lamp(r, c)->isHidden(), !inside);
                    // No cell is clicked between the steps, so a lamp that comes back must still
                    // be lit from the start.
                    QCOMPARE(BodyColour(box, r, c), inside ? Lime : background);
                }
            }
        }
    }

    void clickTogglesItsCell()
    {
        ClickLamp(2, 3);
        QVERIFY(form->Grid().Cell(2, 3));
        QVERIFY(Lamp(2, 3)->Status());
        QCOMPARE(BodyColour(Box(), 2, 3), Lime);
        ClickLamp(2, 3);
        QVERIFY(!form->Grid().Cell(2, 3));
        QCOMPARE(BodyColour(Box(), 2, 3), Black);
        // The one-pixel overlap belongs to the lamp drawn last.
        ClickAt(Lamp(1, 1), {16, 8});
        // Adding the two bools gives 1 only if exactly one of the cells was toggled, whichever
        // lamp got the click.
        QCOMPARE(form->Grid().Cell(1, 1) + form->Grid().Cell(1, 2), 1);
    }

    void hiddenLampKeepsItsLightAndTakesNoClick()
    {
        ClickLamp(1, 5);
        SetWindow(4, 7);
        QVERIFY(Lamp(1, 5)->isHidden());
        // Sent to the box at the lamp's place, where a user's click would land once the lamp is
        // hidden. The cell was lit before, so a click that got through would darken it.
        ClickAt(form->GroupBox5, Lamp(1, 5)->pos() + QPoint(8, 8));
        QVERIFY(form->Grid().Cell(1, 5));
        SetWindow(5, 7);
        QVERIFY(!Lamp(1, 5)->isHidden());
        QCOMPARE(BodyColour(Box(), 1, 5), Lime);
    }

    void clearDarkensHiddenLampsToo()
    {
        ClickLamp(1, 5);
        ClickLamp(7, 1);
        // Width 4 hides lamp (1, 5) and height 6 hides lamp (7, 1), so each is hidden by a
        // different limit.
        SetWindow(4, 6);
        form->Button2->click();
        QVERIFY(!Lamp(1, 5)->Status());
        QVERIFY(!Lamp(7, 1)->Status());
        // The lamps are shown again for the pixel check, since a hidden one is not in the picture.
        SetWindow(5, 7);
        const QImage box = Box();
        QCOMPARE(BodyColour(box, 1, 5), Black);
        QCOMPARE(BodyColour(box, 7, 1), Black);
    }

    void doubleClickOnTheBoxSwitchesItsBackground()
    {
        // In the 5 x 7 window lamp (10, 10) is hidden, so the double click reaches the box and not
        // a lamp.
        const QPoint emptyPlace = Lamp(10, 10)->pos() + QPoint(8, 8); // a hidden lamp's place
        const QColor face = Box().pixelColor(emptyPlace);
        QVERIFY(face != Black);
        ClickLamp(1, 1);
        DoubleClickAt(form->GroupBox5, emptyPlace);
        QVERIFY(form->Cells().DarkBackground());
        QImage box = Box();
        QCOMPARE(box.pixelColor(emptyPlace), Black);
        QCOMPARE(BodyColour(box, 1, 1), Lime);
        QCOMPARE(BodyColour(box, 1, 2), Black);
        // Only the rim and the highlight of a dark lamp stand out.
        QVERIFY(box.pixelColor(Lamp(1, 2)->pos() + QPoint(6, 6)) != Black);
        QVERIFY(box.pixelColor(Lamp(1, 2)->pos() + QPoint(2, 8)) != Black);

        DoubleClickAt(form->GroupBox5, emptyPlace);
        QVERIFY(!form->Cells().DarkBackground());
        // The second double click must bring back the very colour read before the first.
        QCOMPARE(Box().pixelColor(emptyPlace), face);
    }

    void doubleClickOnALampTogglesItOnce()
    {
        DoubleClickAt(Lamp(3, 3), {8, 8});
        // The cell starts dark, so toggling it once for each press of the double click would leave
        // it dark again.
        QVERIFY(form->Grid().Cell(3, 3));
        QVERIFY(!form->Cells().DarkBackground());
    }

    void walkShowsLoadedCellsAlsoOutsideTheWindow()
    {
        // Row 1 lit in columns 1 and 8, row 2 in column 2.
        form->Memo1->setPlainText(";CHAR [x]\n;EC:IBAEAA" + QString(30, u'A') + "\n");
        // An empty result means that the button brought up no message.
        QCOMPARE(PressForMessage(form->Button4), QString());
        QVERIFY(Lamp(1, 1)->Status());
        QVERIFY(Lamp(1, 8)->Status());
        QVERIFY(Lamp(2, 2)->Status());
        // Lit but hidden: the loaded cell in column 8 is kept although the window is only 5
        // columns wide, and widening it to 8 shows the lamp.
        QVERIFY(Lamp(1, 8)->isHidden());
        QCOMPARE(BodyColour(Box(), 1, 1), Lime);
        SetWindow(8, 7);
        QCOMPARE(BodyColour(Box(), 1, 8), Lime);

        form->Button2->click();
        // The message says in Hungarian that the beginning has been reached. The button must then
        // load nothing, so the cells cleared just before stay dark.
        QCOMPARE(PressForMessage(form->Button3), QString::fromUtf8("Elejére értél."));
        QVERIFY(!Lamp(1, 8)->Status());
    }
};

QTEST_MAIN(CellViewTest)
#include "CellViewTest.moc"
