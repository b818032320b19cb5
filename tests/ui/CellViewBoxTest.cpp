#include "controls/CellView.h"
#include "controls/GroupBox.h"
#include "controls/LedLamp.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <set>

// The cell view on its own: a box, a grid and the lamps the view makes in
// the box, without the main window around them.
class CellViewBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<glyph::DotGrid> grid;
    std::unique_ptr<GroupBox> box;
    CellView* view = nullptr;

    LedLamp* Lamp(int r, int c) const { return view->Lamp(glyph::DotGrid::CellIndex(r, c)); }

    // Counts the paint events of every lamp while it lives.
    class PaintCounter : public QObject {
    public:
        std::set<int> painted;
        const CellView* view;
        explicit PaintCounter(const CellView* cellView)
            : view(cellView)
        {
            for (LedLamp* lamp : view->Lamps())
                lamp->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                const auto& lamps = view->Lamps();
                painted.insert(static_cast<int>(std::find(lamps.begin(), lamps.end(), watched) - lamps.begin()) + 1);
            }
            return false;
        }
    };

private slots:
    void init()
    {
        grid = std::make_unique<glyph::DotGrid>();
        box = std::make_unique<GroupBox>(QStringLiteral("box"));
        box->resize(209, 217);
        view = new CellView(*box, *grid);
        view->Bind({12, 12});
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    }
    void cleanup()
    {
        box.reset();
        grid.reset();
    }

    void lampsAreTheBoxsChildrenInCellOrder()
    {
        for (int index = 1; index <= glyph::DotGrid::CellCount; ++index) {
            QCOMPARE(view->Lamp(index)->parentWidget(), box.get());
            QCOMPARE(view->Lamp(index)->objectName(), QStringLiteral("JvLED%1").arg(index));
        }
        QCOMPARE(view->Lamp(0), nullptr);
        QCOMPARE(view->Lamp(145), nullptr);
    }

    void aClickIsReportedWithItsCellAndChangesNothing()
    {
        QSignalSpy clicked(view, &CellView::CellClicked);
        const struct {
            int r, c;
        } cells[] = {{1, 1}, {7, 5}, {12, 12}, {3, 10}};
        for (const auto& cell : cells) {
            QTest::mouseClick(Lamp(cell.r, cell.c), Qt::LeftButton, {}, QPoint(8, 8));
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked.takeFirst().at(0).toInt(), glyph::DotGrid::CellIndex(cell.r, cell.c));
        }
        // What a click means is the handler's business, not the view's.
        QVERIFY(grid->Cells().none());
    }

    void aWholeGridChangeRepaintsOnlyTheChangedLamps()
    {
        QCoreApplication::processEvents();
        PaintCounter counter(view);
        glyph::DotGrid::CellSet cells;
        cells.set(0); // (1, 1)
        cells.set(143); // (12, 12)
        grid->SetCells(cells);
        QVERIFY(Lamp(1, 1)->Status());
        QVERIFY(Lamp(12, 12)->Status());
        QTRY_VERIFY(counter.painted.count(1) == 1);
        QVERIFY(counter.painted.count(144) == 1);
        // Lamps overlap their neighbours by a pixel, so only a lamp clear of
        // both changed ones proves that no other lamp was redrawn.
        QCOMPARE(counter.painted.count(glyph::DotGrid::CellIndex(6, 6)), 0u);
        QVERIFY(counter.painted.size() < 10);
    }

    void theWindowShowsItsLampsAndKeepsTheirStates()
    {
        grid->SetCell(1, 8, true);
        view->Refresh({5, 7});
        QVERIFY(Lamp(1, 8)->isHidden());
        QVERIFY(!Lamp(7, 5)->isHidden());
        QVERIFY(Lamp(8, 5)->isHidden());
        view->Refresh({8, 7});
        QVERIFY(!Lamp(1, 8)->isHidden());
        QVERIFY(Lamp(1, 8)->Status());
    }
};

QTEST_MAIN(CellViewBoxTest)
#include "CellViewBoxTest.moc"
