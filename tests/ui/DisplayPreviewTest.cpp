#include "preview/DisplayPreview.h"
#include "FormFixture.h"
#include "controls/EditBox.h"
#include "overview/FontOverview.h"

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// "Kijelző előnézet": the window the overview opens with F3, its picture
// lit exactly where the display's memory is, its scroll, its pause and
// the picture it copies. Run at a pixel ratio of 1 and of 2.
class DisplayPreviewTest : public QObject, FormFixture {
    Q_OBJECT

    DisplayPreview& OpenPreview()
    {
        // A and B, drawn and written as a user would.
        for (const char* name : {"A", "B"}) {
            form->Button2->click();
            for (int r = 1; r <= 7; ++r)
                ClickLamp(r, name[0] == 'A' ? 1 : 5);
            ClickLamp(1, 3);
            form->Edit1->setText(QString::fromLatin1(name));
            form->Button1->click();
        }
        form->ShowOverviewAction->trigger();
        form->Overview()->Sample->setText(QStringLiteral("AB"));
        emit form->Overview()->PreviewAsked();
        DisplayPreview* preview = form->Preview();
        [&] { QVERIFY(preview != nullptr && preview->isVisible()); }();
        return *preview;
    }

    // The LEDs' middles in the picture as shown, lit where the memory is.
    static QString Unlike(const DisplayPreview& preview)
    {
        const QImage shown = preview.Picture->grab().toImage();
        const glyph::PreviewFrame& frame = preview.Frame();
        for (int y = 0; y < frame.memory.height; ++y) {
            for (int x = 0; x < frame.shownColumns; ++x) {
                const auto [px, py] = glyph::DotCentre(frame, preview.Style(), x, y);
                const bool lit = frame.memory.Lit(preview.FirstColumn() + x, y);
                const QRgb want = 0xFF000000U
                    | (lit ? glyph::LitColour(frame, preview.Style()) : glyph::DarkColour(frame, preview.Style()));
                if (shown.pixel(px, py) != want)
                    return QStringLiteral("dot %1, %2 of column %3").arg(x).arg(y).arg(preview.FirstColumn());
            }
        }
        return {};
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void theWindowOpensFromTheOverviewWithItsText()
    {
        DisplayPreview& preview = OpenPreview();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(preview.Text->text(), QStringLiteral("AB"));
        QVERIFY(preview.isWindow() && preview.parentWidget() == form.get());
    }

    void theLedsAreLitWhereTheMemoryIsAndScrollAColumnAStep()
    {
        DisplayPreview& preview = OpenPreview();
        preview.Target->setCurrentIndex(preview.Target->findText(QStringLiteral("MAX7219"), Qt::MatchStartsWith));
        preview.Size->setCurrentIndex(preview.Size->findData(1));
        QCOMPARE(preview.Frame().shownColumns, 8);
        QCOMPARE(preview.FirstColumn(), 0);
        QVERIFY(preview.Scrolling());
        // A's left column, all seven dots, stands at the module's left.
        for (int y = 0; y < 7; ++y)
            QVERIFY(preview.Frame().memory.Lit(0, y));
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        for (int step = 0; step < 3; ++step) {
            const QString unlike = Unlike(preview);
            QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
            const int first = preview.FirstColumn();
            preview.Step();
            QCOMPARE(preview.FirstColumn(), first + 1);
        }
        preview.Pause->click();
        QVERIFY(!preview.Scrolling());
        const int paused = preview.FirstColumn();
        QTest::qWait(3 * preview.Speed->value());
        QCOMPARE(preview.FirstColumn(), paused);
        preview.Pause->click();
        QVERIFY(preview.Scrolling());
    }

    // The window is made while the overview is looked at, so that F3 only
    // shows it; shut, it neither scrolls nor reads the font, and it
    // catches up with what was chosen meanwhile as it comes up again.
    void theWindowWaitsBuiltAndIdleWhileShut()
    {
        form->ShowOverviewAction->trigger();
        QVERIFY(form->Preview() == nullptr);
        QTRY_VERIFY(form->Preview() != nullptr);
        QVERIFY(!form->Preview()->isVisible());
        DisplayPreview& preview = OpenPreview();
        preview.Target->setCurrentIndex(preview.Target->findText(QStringLiteral("MAX7219"), Qt::MatchStartsWith));
        preview.Size->setCurrentIndex(preview.Size->findData(1));
        QVERIFY(preview.Scrolling());
        preview.close();
        QVERIFY(!preview.Scrolling());
        preview.Size->setCurrentIndex(preview.Size->findData(2));
        QCOMPARE(preview.Frame().shownColumns, 8);
        emit form->Overview()->PreviewAsked();
        QCOMPARE(preview.Frame().shownColumns, 16);
        QVERIFY(preview.Scrolling());
    }

    void aFlippedBitOrderTurnsTheOledsPages()
    {
        DisplayPreview& preview = OpenPreview();
        preview.Target->setCurrentIndex(preview.Target->findText(QStringLiteral("SSD1306"), Qt::MatchStartsWith));
        const glyph::DisplayFrame right = preview.Frame().memory;
        preview.BitOrder->setCurrentIndex(1 - preview.BitOrder->currentIndex());
        const glyph::DisplayFrame flipped = preview.Frame().memory;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x)
                QCOMPARE(flipped.Lit(x, y), right.Lit(x, 7 - y));
        }
        const QString unlike = Unlike(preview);
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike));
    }

    void thePictureIsCopiedAsAnImage()
    {
        DisplayPreview& preview = OpenPreview();
        preview.Pause->click();
        preview.CopyPicture->click();
        const QImage copied = QGuiApplication::clipboard()->image();
        const QImage shown = preview.Image();
        QCOMPARE(copied.size(), shown.size());
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(DisplayPreviewTest)
#include "DisplayPreviewTest.moc"
