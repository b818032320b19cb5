#include "FormFixture.h"
#include "controls/MemoBox.h"
#include "window/CloseOnSignals.h"
#include "window/GridActions.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

// Closing the window with work in the output box: the output is the user's
// only copy of the font. Run offscreen, where no clipboard manager can be
// told, and in an X server, where the test itself can be one.
class ClosingTest : public QObject, FormFixture {
    Q_OBJECT

private:
    // Owns the CLIPBOARD_MANAGER selection, as a running clipboard manager
    // does, on a connection of its own; nothing while it is closed.
    class FakeClipboardManager {
    public:
        FakeClipboardManager()
            : m_connection(xcb_connect(nullptr, nullptr))
        {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
            const xcb_window_t window = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            constexpr char name[] = "CLIPBOARD_MANAGER";
            xcb_intern_atom_reply_t* atom
                = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
            xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
            std::free(atom);
            std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        }
        ~FakeClipboardManager() { xcb_disconnect(m_connection); }
        FakeClipboardManager(const FakeClipboardManager&) = delete;
        FakeClipboardManager& operator=(const FakeClipboardManager&) = delete;

    private:
        xcb_connection_t* m_connection;
    };

    static bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    // Answers the question, if one comes while act runs, with the button
    // whose text starts with answer; gives back whether a question came.
    template <typename Act> bool Asked(const QString& answer, Act act)
    {
        bool asked = false;
        Answering(
            [&asked, &answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                asked = true;
                // Staying is what Enter and Escape choose.
                QCOMPARE(box->defaultButton()->text(), QString::fromUtf8("Mégse"));
                QCOMPARE(box->escapeButton(), box->defaultButton());
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text().startsWith(answer))
                        button->click();
                }
            },
            act);
        return asked;
    }

    // Closes the window as its close button does; whether a question came
    // and whether the window closed.
    std::pair<bool, bool> Close(const QString& answer)
    {
        bool closed = false;
        const bool asked = Asked(answer, [this, &closed] { closed = form->close(); });
        return {asked, closed};
    }

    void CopyAll() const
    {
        form->Memo1->setFocus();
        QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
    }

private slots:
    void init() { OpenActive(); }
    void cleanup() { form.reset(); }

    void anEmptyOutputClosesAtOnce() { QCOMPARE(Close(QString()), std::make_pair(false, true)); }

    void changedOutputAsksAndStayingKeepsEverything()
    {
        form->Button1->click();
        const QString output = form->Memo1->toPlainText();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        QVERIFY(form->isVisible());
        QCOMPARE(form->Memo1->toPlainText(), output);
        QCOMPARE(Close(QStringLiteral("Bezárás")), std::make_pair(true, true));
    }

    void selectingTheWholeTextIsNoCopy()
    {
        std::optional<FakeClipboardManager> manager;
        if (OnX11())
            manager.emplace();
        form->Button1->click();
        form->Memo1->setFocus();
        QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        QTest::keyClick(form->Memo1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(form->Memo1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
    }

    void aWholeCopyIsKeptOnlyWhereAClipboardManagerTakesIt()
    {
        form->Button1->click();
        CopyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), form->Memo1->toPlainText().replace("\n", "\r\n"));
        // Nobody to take the copy over: it would die with the program.
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        if (!OnX11())
            QSKIP("Only an X server has a clipboard manager to own; ClosingTest@X11 runs the rest.");

        const FakeClipboardManager manager;
        QCOMPARE(Close(QString()), std::make_pair(false, true));
        form->show();
        // Changed since, it is not kept.
        form->Button1->click();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        // A copy of a part is no copy of the work.
        form->Memo1->moveCursor(QTextCursor::Start);
        form->Memo1->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
        QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        // The menu's copy counts as the key does.
        form->Memo1->selectAll();
        Answering(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                for (QAction* action : menu->actions()) {
                    if (action->objectName() == QLatin1String("edit-copy"))
                        action->trigger();
                }
                menu->close();
            },
            [this] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, form->Memo1->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(form->Memo1->viewport(), &event);
                QTest::qWait(50);
            });
        QCOMPARE(Close(QString()), std::make_pair(false, true));
        form->show();
        // Something else copied since: the clipboard holds the work no more.
        form->Tools().copy->trigger();
        QCOMPARE(Close(QString::fromUtf8("Mégse")), std::make_pair(true, false));
        // Emptied by hand, the output holds nothing to lose.
        form->Memo1->selectAll();
        QTest::keyClick(form->Memo1, Qt::Key_Delete);
        QCOMPARE(Close(QString()), std::make_pair(false, true));
    }

    void signalsCloseAsTheCloseButtonDoes()
    {
        const CloseOnSignals closeOnSignals(*form);
        for (const int signal : CloseOnSignals::Signals) {
            const QByteArray what = QByteArray("signal ") + QByteArray::number(signal);
            // Nothing to lose: the window closes at once.
            form->Memo1->clear();
            form->show();
            std::raise(signal);
            QTRY_VERIFY2(!form->isVisible(), what.constData());

            // Work to lose: the question comes, and the window stays until
            // it is answered.
            form->show();
            form->Button1->click();
            bool asked = Asked(QString::fromUtf8("Mégse"), [signal] {
                std::raise(signal);
                QTest::qWait(100);
            });
            QVERIFY2(asked, what.constData());
            QVERIFY2(form->isVisible(), what.constData());
            asked = Asked(QStringLiteral("Bezárás"), [signal] {
                std::raise(signal);
                QTest::qWait(100);
            });
            QVERIFY2(asked, what.constData());
            QVERIFY2(!form->isVisible(), what.constData());
        }
    }
};

QTEST_MAIN(ClosingTest)
#include "ClosingTest.moc"
