/*
 * Tests a SpinField through its text, keys, arrow buttons, clipboard and focus, in every case with
 * the range 3 to 12. The field may hold text that is out of range or no number at all; Value()
 * reads that text, while stepping and leaving the field bring a number back into the range. Slots
 * ending in _data fill a table, and Qt Test runs the slot of the same name once for each row.
 * Where Change signals are counted, the spy is attached after the text is set, so that only the
 * tested action counts.
 */
#include "controls/SpinField.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <climits>

class SpinFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Value() does not clamp to the range: 45 stays 45, and numbers too large for an int stop at
    // INT_MAX or INT_MIN. Text that is not a whole number gives the minimum, 3, and not the 5 the
    // field was made with.
    void valueIsTheWholeNumberWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "7" << 7;
        QTest::newRow("plus sign") << "+9" << 9;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("above the range, while typing") << "45" << 45;
        QTest::newRow("negative") << "-2" << -2;
        QTest::newRow("past 32 bits") << "99999999999" << INT_MAX;
        QTest::newRow("past 32 bits below") << "-99999999999" << INT_MIN;
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("lone minus") << "-" << 3;
        QTest::newRow("decimal comma") << "5,0" << 3;
        // Equal to 5 in value, but not written as a whole number, so it falls back to 3.
        QTest::newRow("decimal point") << "5.0" << 3;
        QTest::newRow("letters") << "abc" << 3;
        QTest::newRow("space") << " 5" << 3;
        // U+0665 is a digit five in Unicode; only the digits 0 to 9 count.
        QTest::newRow("other digits") << "\u0665" << 3;
    }

    void valueIsTheWholeNumberWritten()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        SpinField field({.minimum = 3, .maximum = 12}, 5);
        field.setText(text);
        QCOMPARE(field.Value(), value);
    }

    // The last column is the number of Change signals: a step that leaves the value at a limit
    // must send none.
    void stepsStayWithinTheRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("up") << "5" << int(Qt::Key_Up) << "6" << 1;
        QTest::newRow("down") << "5" << int(Qt::Key_Down) << "4" << 1;
        QTest::newRow("up at the maximum") << "12" << int(Qt::Key_Up) << "12" << 0;
        QTest::newRow("down at the minimum") << "3" << int(Qt::Key_Down) << "3" << 0;
        QTest::newRow("up from above the range") << "99" << int(Qt::Key_Up) << "12" << 1;
        // Adding 1 to this text's value would overflow an int, so the limit has to be applied
        // without that sum.
        QTest::newRow("up from the largest number") << "2147483647" << int(Qt::Key_Up) << "12" << 1;
        // Text without a number reads as the minimum, 3, and the step goes on from there to 4.
        QTest::newRow("up from no number") << "x" << int(Qt::Key_Up) << "4" << 1;
        // Stepping down raises the value here: anything below the range ends at 3.
        QTest::newRow("down from below the range") << "-40" << int(Qt::Key_Down) << "3" << 1;
    }

    void stepsStayWithinTheRange()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(int, changes);
        SpinField field({.minimum = 3, .maximum = 12}, 5);
        field.setText(text);
        QSignalSpy spy(&field, &SpinField::Change);
        QTest::keyClick(&field, Qt::Key(key));
        QCOMPARE(field.text(), after);
        QCOMPARE(spy.count(), changes);
    }

    void anArrowStepsWhenPressed()
    {
        SpinField field({.minimum = 3, .maximum = 12}, 5);
        field.resize(41, 22);
        QSignalSpy spy(&field, &SpinField::Change);
        // The buttons are told apart by their order among the children, up first and down second.
        // value() gives a null pointer for a missing entry, which the next check catches.
        auto* up = field.findChildren<QToolButton*>().value(0);
        QVERIFY(up != nullptr && up->arrowType() == Qt::UpArrow);
        QCOMPARE(up->accessibleName(), QString::fromUtf8("Növelés"));
        // The step belongs to the press: the value is 6 before the release, and the release must
        // not add another.
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(field.Value(), 6);
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(field.Value(), 6);
        QCOMPARE(spy.count(), 1);
        // A press held short of the delay steps once, however long the
        // release takes to come.
        auto* down = field.findChildren<QToolButton*>().value(1);
        QTest::mousePress(down, Qt::LeftButton);
        QTest::qWait(SpinField::RepeatDelayMs - 100);
        QTest::mouseRelease(down, Qt::LeftButton);
        QCOMPARE(field.Value(), 5);
    }

    void holdingAnArrowRepeatsAfterTheDelayAndReleaseAddsNothing()
    {
        // Starting at the minimum leaves nine steps of room, so the upper limit cannot cut the
        // repeats short.
        SpinField field({.minimum = 3, .maximum = 12}, 3);
        field.resize(41, 22);
        auto* up = field.findChildren<QToolButton*>().value(0);
        QElapsedTimer clock;
        QList<qint64> steps;
        connect(&field, &SpinField::Change, &field, [&] { steps << clock.elapsed(); });
        // Started before the press, so the times measured are never shorter than the time since
        // the press; the check of steps[1] against the delay relies on this.
        clock.start();
        QTest::mousePress(up, Qt::LeftButton);
        QTest::qWait(650);
        QTest::mouseRelease(up, Qt::LeftButton);
        // Counted after the release; the wait that follows would let a repeat timer that is still
        // running show itself.
        const qsizetype held = steps.size();
        QTest::qWait(300);
        QCOMPARE(steps.size(), held);
        // Timers come late on a busy machine, never early: a step at the
        // press, none before the delay, then none closer than the interval.
        QVERIFY2(steps.size() >= 2, qPrintable(QString::number(steps.size())));
        QVERIFY(steps[0] < SpinField::RepeatDelayMs);
        QVERIFY(steps[1] >= SpinField::RepeatDelayMs);
        // One step may be recorded late and the next on time, which brings them closer together;
        // the 5 ms allow for that.
        for (qsizetype i = 2; i < steps.size(); ++i)
            QVERIFY(steps[i] - steps[i - 1] >= SpinField::RepeatIntervalMs - 5);
        // Each signal stands for exactly one step: three signals from 3 must end at 6.
        QCOMPARE(field.Value(), 3 + static_cast<int>(steps.size()));
        QVERIFY(steps.size() <= 4);
    }

    // Only a number outside the range is rewritten. "+8" and "08" keep their spelling, and text
    // that is no number stays as it is, although Value() reads it as 3.
    void leavingPullsANumberIntoTheRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("above") << "45"
                               << "12" << 1;
        QTest::newRow("below") << "1"
                               << "3" << 1;
        QTest::newRow("far below") << "-99999999999"
                                   << "3" << 1;
        QTest::newRow("inside") << "8"
                                << "8" << 0;
        QTest::newRow("inside with a sign") << "+8"
                                            << "+8" << 0;
        QTest::newRow("inside with a leading zero") << "08"
                                                    << "08" << 0;
        QTest::newRow("empty stays") << ""
                                     << "" << 0;
        QTest::newRow("no number stays") << "5,5"
                                         << "5,5" << 0;
    }

    void leavingPullsANumberIntoTheRange()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, changes);
        // The window owns both fields and deletes them when it goes out of scope.
        QWidget window;
        auto* field = new SpinField({.minimum = 3, .maximum = 12}, 5, &window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keyboard focus moves between widgets only in the active window; without this, leaving
        // the field might not be noticed.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        field->setText(text);
        QSignalSpy spy(field, &SpinField::Change);
        next->setFocus(Qt::TabFocusReason);
        QCOMPARE(field->text(), after);
        QCOMPARE(spy.count(), changes);
    }

    // Typing is filtered by single characters, not by the number they form: signs pass in any
    // place, so the result here is no number. The decimal point is the system locale's, so the
    // test asks for it.
    void typingTakesOnlyWhatNumbersAreWrittenWith()
    {
        SpinField field({.minimum = 3, .maximum = 12}, 5);
        field.clear();
        const QString decimalPoint = QLocale::system().decimalPoint();
        QTest::keyClicks(&field, "a1 x+-?" + decimalPoint + "2");
        QCOMPARE(field.text(), "1+-" + decimalPoint + "2");
    }

    // Pasting skips the filter that typing goes through: the letters and the space stay, and
    // Value() falls back to 3.
    void anythingCanBePasted()
    {
        SpinField field({.minimum = 3, .maximum = 12}, 5);
        field.clear();
        QApplication::clipboard()->setText("abc 1");
        field.paste();
        QCOMPARE(field.text(), "abc 1");
        QCOMPARE(field.Value(), 3);
        // Cut at its first line break, as a number copied with its line.
        field.clear();
        QApplication::clipboard()->setText("7\r\n8");
        field.paste();
        QCOMPARE(field.text(), "7");
        QCOMPARE(field.Value(), 7);
    }
};

QTEST_MAIN(SpinFieldTest)
#include "SpinFieldTest.moc"
