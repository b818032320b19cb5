/*
 * Drives the open form and two dialogs through Qt's accessibility interfaces and checks the roles,
 * names, values and states a screen reader would be given. What is announced is checked apart from
 * what can be queried: one update handler, installed before the first test, appends the objects of
 * focus and name events to two lists. These lists live as long as the program, so a test that
 * reads one clears it just before the action it watches. The form is opened before each test and
 * dropped after it, so lit lamps and changed sizes don't carry over.
 */
#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/StatusLine.h"
#include "dialogs/ImportDialog.h"
#include "dialogs/RewriteDialog.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

// Events reach an update handler only while accessibility is active, and
// only the platform can make it so; Qt's own tests do it this way.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

// The focus notices sent, each with the object it names.
QList<QObject*> focusNotices;
// The objects whose name was told to have changed.
QList<QObject*> nameNotices;

} // namespace

class AccessibilityTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Ends the whole run when there is no interface, so callers can chain calls on the result
    // without a null check. QVERIFY could not do this here, as it leaves the function with a bare
    // return. Qt owns the interface; callers don't delete it.
    static QAccessibleInterface* Accessible(QObject* object)
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
        if (accessible == nullptr)
            qFatal("%s has no accessible interface", qPrintable(object->objectName()));
        return accessible;
    }

private slots:
    void initTestCase()
    {
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // write to lists outside the class.
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::Focus)
                focusNotices.append(event->object());
            if (event->type() == QAccessible::NameChanged)
                nameNotices.append(event->object());
        });
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init() { Open(); }
    void cleanup() { form.reset(); }

    void everyControlHasAName()
    {
        // The accented names are compared as UTF-8, so the source has to stay in that encoding.
        // Label3 keeps its colon because its name is its own text.
        const std::pair<QWidget*, const char*> named[] = {
            {form->Button1, "KÉSZ"},
            {form->Button2, "TÖRLÉS"},
            {form->Button3, "ELÔZÔ"},
            {form->Button4, "KÖVETKEZÔ"},
            {form->GroupBox5, "Karaktertérkép (dupla-klikk: színváltás)"},
            {form->Label3, "Kezdet:"},
            {form->SpinEdit1, "Pontmátrix típus – szélesség"},
            {form->SpinEdit2, "Pontmátrix típus – magasság"},
            {form->Edit2, "Megjegyzés jel"},
            {form->Edit3, "Adatsor – Kezdet"},
            {form->Edit4, "Adatsor – Vég"},
            {form->Memo1, "Generált kód"},
            {form->Edit1, "Karakter neve"},
        };
        for (const auto& [control, name] : named)
            QCOMPARE(Accessible(control)->text(QAccessible::Name), QString::fromUtf8(name));
        // Every control of the window and every lamp; Qt's own inner parts
        // go by names of "qt_".
        for (QWidget* control : form->findChildren<QWidget*>()) {
            // Hidden lamps are among the children found and need a name too. A control without an
            // object name is passed over, so a new one is covered only once it has one.
            if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_"))
                QVERIFY2(!Accessible(control)->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        }
    }

    // A screen reader reads the import's status itself, not only that there
    // is one, and hears of each new one.
    void theImportStatusIsReadOut()
    {
        ImportDialog dialog({5, 7}, {}, {}, form.get());
        dialog.show();
        // Cleared after the dialog is shown, so that a notice from building or showing it can't
        // satisfy the last check.
        nameNotices.clear();
        dialog.FilePath->setText(QStringLiteral("/nonexistent/font.bdf"));
        QTest::keyClick(dialog.FilePath, Qt::Key_Return);
        QVERIFY(!dialog.Status->text().isEmpty());
        // The name is the message itself and the fixed word is only the description. That way a
        // new message is a change of name, which is what the handler hears.
        QCOMPARE(Accessible(dialog.Status)->text(QAccessible::Name), dialog.Status->text());
        QCOMPARE(Accessible(dialog.Status)->text(QAccessible::Description), QString::fromUtf8("Állapot"));
        QVERIFY(nameNotices.contains(dialog.Status));
    }

    // A dialog's fields are named as their labels read, without the
    // mnemonic and the colon. (On Linux a combo box tells its current text
    // as its name, and its label through the buddy relation.)
    void dialogFieldsAreNamedByTheirLabels()
    {
        // Neither dialog is shown, so the names must be in place once the constructors have run.
        ImportDialog import({5, 7}, {}, {}, form.get());
        RewriteDialog rewrite({}, {5, 7}, form.get());
        const std::pair<QWidget*, const char*> named[] = {
            {import.FilePath, "Fájl"},
            {import.Range, "Karaktersor"},
            {rewrite.CommentSign, "Megjegyzés jel"},
            {rewrite.DataLineEnd, "Adatsor vége"},
        };
        for (const auto& [field, name] : named)
            QCOMPARE(Accessible(field)->text(QAccessible::Name), QString::fromUtf8(name));
    }

    void theWindowIsAFrameNamedWithItsCaption()
    {
        QAccessibleInterface* window = Accessible(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kestrano - Morvale (H) v0.7"));
    }

    void spinFieldsAreSpinButtonsWithTheirValues()
    {
        // The form opens at 5 × 7. Changing only the height gives one untouched value, 5, and one
        // that must have followed the text from 7 to 9.
        form->SpinEdit2->setText("9");
        const struct {
            SpinField* field;
            int value;
        } fields[] = {{form->SpinEdit1, 5}, {form->SpinEdit2, 9}};
        for (const auto& each : fields) {
            QAccessibleInterface* spin = Accessible(each.field);
            QCOMPARE(spin->role(), QAccessible::SpinBox);
            QAccessibleValueInterface* value = spin->valueInterface();
            QVERIFY(value != nullptr);
            QCOMPARE(value->currentValue().toInt(), each.value);
            QCOMPARE(value->minimumValue().toInt(), 3);
            QCOMPARE(value->maximumValue().toInt(), 12);
            QStringList arrows;
            // The arrows are sought by name among the children, so their order and any further
            // child don't matter.
            for (int i = 0; i < spin->childCount(); ++i)
                arrows << spin->child(i)->text(QAccessible::Name);
            QVERIFY2(arrows.contains(QString::fromUtf8("Növelés")), qPrintable(arrows.join(", ")));
            QVERIFY2(arrows.contains(QString::fromUtf8("Csökkentés")), qPrintable(arrows.join(", ")));
        }
    }

    void lampsTellTheirPlaceAndState()
    {
        // Column 12 lies outside the opening width of 5: a hidden lamp still has its name and
        // role, but reports itself invisible.
        QAccessibleInterface* lamp = Accessible(Lamp(3, 12));
        QCOMPARE(lamp->role(), QAccessible::CheckBox);
        QCOMPARE(lamp->text(QAccessible::Name), QString::fromUtf8("3. sor, 12. oszlop, sötét"));
        QVERIFY(!lamp->state().checked);
        QVERIFY(lamp->state().invisible);

        // Fetched before the click and read after it, so the name and state must be worked out at
        // each query, not kept from when the interface was made.
        QAccessibleInterface* first = Accessible(Lamp(1, 1));
        ClickLamp(1, 1);
        QCOMPARE(first->text(QAccessible::Name), QString::fromUtf8("1. sor, 1. oszlop, világít"));
        QVERIFY(first->state().checked);
    }

    void theGridsCursorIsAnnouncedWithItsNameAndState()
    {
        // Keyboard focus is given only in an active window, so the focus checks below have to wait
        // for it.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The click lights (2, 3) and leaves the grid's cursor there. Focus then goes to the
        // output box, so that Tab has to bring it back, and the list is cleared after both so it
        // holds only what Tab causes.
        ClickLamp(2, 3);
        form->Memo1->setFocus();
        focusNotices.clear();
        QTest::keyClick(form->Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->GroupBox5);
        // The lamp is told last, after the box that took the focus.
        QTRY_COMPARE(focusNotices.last(), Lamp(2, 3));
        // Needed before the comparison of places: indexOf gives -1 for an object that is missing,
        // which would count as earlier than the lamp.
        QVERIFY(focusNotices.contains(form->GroupBox5));
        QVERIFY(focusNotices.indexOf(form->GroupBox5) < focusNotices.indexOf(Lamp(2, 3)));
        QAccessibleInterface* lamp = Accessible(Lamp(2, 3));
        QCOMPARE(lamp->text(QAccessible::Name), QString::fromUtf8("2. sor, 3. oszlop, világít"));
        QVERIFY(lamp->state().focused);
        QVERIFY(lamp->state().checked);

        // The box keeps the widget focus while the cursor moves from column 3 to 4, so the lamp's
        // notice can't come from a change of focus widget. Lamp (2, 3) stays lit but must stop
        // reporting itself focused.
        QTest::keyClick(form->GroupBox5, Qt::Key_Right);
        QCOMPARE(focusNotices.last(), Lamp(2, 4));
        QCOMPARE(Accessible(Lamp(2, 4))->text(QAccessible::Name), QString::fromUtf8("2. sor, 4. oszlop, sötét"));
        QVERIFY(Accessible(Lamp(2, 4))->state().focused);
        QVERIFY(!lamp->state().focused);
    }

    void defaultActionTogglesTheCell()
    {
        QAccessibleActionInterface* actions = Accessible(Lamp(2, 4))->actionInterface();
        QVERIFY(actions != nullptr);
        // With an empty list value(0) gives an empty string, so the comparison fails instead of
        // the program stopping on a bad index.
        const QString defaultAction = actions->actionNames().value(0);
        QCOMPARE(defaultAction, QAccessibleActionInterface::pressAction());
        actions->doAction(defaultAction);
        // Read from the grid and not from the lamp, to show that the action changes the drawing
        // itself. The second press must take it back.
        QVERIFY(form->Grid().Cell(2, 4));
        actions->doAction(defaultAction);
        QVERIFY(!form->Grid().Cell(2, 4));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
