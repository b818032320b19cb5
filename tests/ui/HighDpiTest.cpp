#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"

#include <QFontInfo>
#include <QImage>

// Run at a device pixel ratio of 2 (see CMakeLists.txt): the window keeps
// its layout in logical pixels and draws with twice as many real ones.
class HighDpiTest : public QObject, FormFixture {
    Q_OBJECT

private:
    static bool IsGrey(const QColor& colour)
    {
        return std::abs(colour.red() - colour.green()) < 16 && std::abs(colour.green() - colour.blue()) < 16
            && colour.red() > 60 && colour.red() < 200;
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void windowDrawsAtTwiceThePixels()
    {
        QCOMPARE(form->devicePixelRatio(), 2.0);
        QCOMPARE(form->size(), QSize(560, 337));
        const QImage window = form->grab().toImage();
        QCOMPARE(window.size(), QSize(1120, 674));
    }

    void lampBodyAndRimStandWhereTheyShould()
    {
        ClickLamp(1, 1);
        // Without the focus, the grid shows no cursor ring in the margins.
        form->Edit1->setFocus();
        const QImage box = form->GroupBox5->grab().toImage();
        QCOMPARE(box.devicePixelRatio(), 2.0);
        const QColor background = box.pixelColor(2 * 200, 2 * 200);
        const struct {
            int r, c;
            QColor body;
        } lamps[] = {{1, 1, QColor(0, 255, 0)}, {1, 2, QColor(0, 0, 0)}, {7, 5, QColor(0, 0, 0)}};
        for (const auto& lamp : lamps) {
            // Device pixels of the lamp's 17 × 17 square.
            const QPoint square = 2 * QPoint(8 + 16 * (lamp.c - 1), 16 + 16 * (lamp.r - 1));
            // The body fills the middle; the highlight keeps to the upper left.
            for (const QPoint at : {QPoint(17, 17), QPoint(20, 22), QPoint(24, 16), QPoint(17, 25)})
                QCOMPARE(box.pixelColor(square + at), lamp.body);
            // A one-pixel grey rim round the 13-pixel body, two pixels in
            // from the edge of the square: at twice the pixels, 4 to 6 in.
            QVERIFY(IsGrey(box.pixelColor(square + QPoint(5, 17))));
            QVERIFY(IsGrey(box.pixelColor(square + QPoint(17, 28))));
            // The margin outside the rim is the box itself.
            QCOMPARE(box.pixelColor(square + QPoint(1, 17)), background);
        }
    }

    void textsUseAScalableFont()
    {
        // The bitmap font has one size of real pixels only.
        const QFontInfo info(form->Button1->font());
        QVERIFY2(info.family() != "MS Sans Serif", qPrintable(info.family()));
        QCOMPARE(info.pixelSize(), 11);
    }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
