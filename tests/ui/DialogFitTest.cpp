#include "FormFixture.h"
#include "controls/EditBox.h"
#include "controls/SpinField.h"
#include "controls/StatusLine.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/ImportDialog.h"
#include "dialogs/TableImportDialog.h"
#include "overview/FontOverview.h"
#include "preview/DisplayPreview.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>

// Every window the editor opens besides its own fits a small screen, and
// each text fits the room it is drawn in: no label, button or field cuts
// a letter, an accent above or a descender below. Run at a pixel ratio of
// 1 and of 2 (see CMakeLists.txt).
class DialogFitTest : public QObject, FormFixture {
    Q_OBJECT

    // The smallest screen the windows must fit, in the logical pixels
    // layouts are made in at any ratio.
    static constexpr QSize SmallScreen{1024, 768};

    static QString Named(const QWidget* widget)
    {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        return QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), text.left(40));
    }

    // A line telling that widget needs more room than it has; empty when
    // it has enough.
    static QString Tight(const QWidget* widget, QSize needed, QSize room)
    {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return {};
        return QStringLiteral("%1 needs %2 × %3 in %4 × %5")
            .arg(Named(widget))
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    }

    // What does not fit in window, a line each.
    static QStringList Unfit(const QWidget& window)
    {
        QStringList unfit;
        if (window.width() > SmallScreen.width() || window.height() > SmallScreen.height())
            unfit << QStringLiteral("the window is %1 × %2").arg(window.width()).arg(window.height());
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window) || widget->window() != &window)
                continue;
            const QSize room = widget->size();
            QSize needed;
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                if (label->text().isEmpty() || !label->pixmap().isNull())
                    continue;
                const QRect inside = label->contentsRect();
                const QFontMetrics metrics(label->font());
                // Letters reach from the ascent to the descent of the font
                // on every line; accented capitals need all of it.
                const QRect text
                    = metrics.boundingRect(QRect(0, 0, label->wordWrap() ? inside.width() : 100000, 100000),
                        Qt::TextShowMnemonic | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
                unfit << Tight(label, text.size(), inside.size());
                continue;
            }
            if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
                // A few pixels of the button's face on each side of its text.
                const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
                needed = QSize(text + 12, button->fontMetrics().height() + 4);
            } else if (qobject_cast<const QCheckBox*>(widget) != nullptr
                || qobject_cast<const QRadioButton*>(widget) != nullptr) {
                needed = widget->minimumSizeHint();
            } else if (qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
                needed = widget->minimumSizeHint();
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                // A spin box's own edit has no frame of its own.
                const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
                needed = QSize(0, edit->fontMetrics().height() + 2 * frame);
            } else if (qobject_cast<const QComboBox*>(widget) != nullptr) {
                needed = QSize(0, widget->minimumSizeHint().height());
            } else {
                continue;
            }
            unfit << Tight(widget, needed, room);
        }
        unfit.removeAll(QString());
        return unfit;
    }

    // The Alt keys that go to two controls of window, which then only
    // take turns.
    static QStringList SharedMnemonics(const QWidget& window)
    {
        QMap<QChar, QStringList> owners;
        for (const QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window) || widget->window() != &window)
                continue;
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = label->buddy() != nullptr ? label->text() : QString();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
            const int mark = QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(u'&');
            if (mark >= 0 && mark + 1 < text.size())
                owners[text[mark + 1].toLower()] << text;
        }
        QStringList shared;
        for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
            if (owner.value().size() > 1)
                shared << QStringLiteral("Alt+%1: %2").arg(owner.key(), owner.value().join(QStringLiteral(", ")));
        }
        return shared;
    }

    static void ExpectFits(QWidget& window)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList unfit = Unfit(window) + SharedMnemonics(window);
        QVERIFY2(unfit.isEmpty(), qPrintable(window.windowTitle() + u'\n' + unfit.join(u'\n')));
    }

    // A few characters to show, one of them a 12-wide W, and two of
    // another size than the rest, so that the checks have problems to list.
    void MakeFont()
    {
        const QString names[]
            = {QStringLiteral("A"), QStringLiteral("Á"), QStringLiteral("Ő"), QStringLiteral("g"), QStringLiteral("W")};
        for (int k = 0; k < 5; ++k) {
            form->Button2->click();
            ClickLamp(1 + k % 5, 1 + k % 5);
            form->Edit1->setText(names[k]);
            if (k == 4)
                form->SpinEdit1->StepBy(7);
            form->Button1->click();
        }
        form->Edit1->clear();
    }

    // Runs act and checks the modal window it opens; closes it either way.
    template <typename Window, typename Act> void ExpectModalFits(Act act)
    {
        bool seen = false;
        Answering(
            [&seen] {
                auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
                QVERIFY(window != nullptr);
                seen = true;
                const auto close = qScopeGuard([window] { window->reject(); });
                ExpectFits(*window);
            },
            act);
        QVERIFY(seen);
    }

private slots:
    void init() { Open(); }
    void cleanup() { form.reset(); }

    void theRewriteDialogFits()
    {
        MakeFont();
        ExpectModalFits<QDialog>([this] { form->RewriteBlocksAction->trigger(); });
    }

    void theOverviewFitsWithATwoLineSample()
    {
        MakeFont();
        form->ShowOverviewAction->trigger();
        FontOverview& overview = *form->Overview();
        overview.Sample->setText(QStringLiteral("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP árvíztűrő tükörfúrógép"));
        QApplication::processEvents();
        ExpectFits(overview);
        // The sample takes two lines here, and the list keeps room for two
        // rows of characters beneath it.
        const QSize item = overview.Characters->visualRect(overview.Characters->model()->index(0, 0)).size();
        QVERIFY2(overview.Characters->viewport()->height() >= 2 * item.height(),
            qPrintable(QStringLiteral("%1 for items %2 high")
                           .arg(overview.Characters->viewport()->height())
                           .arg(item.height())));
    }

    void theExportWindowFitsWithItsProblems()
    {
        MakeFont();
        form->ShowOverviewAction->trigger();
        form->Overview()->CopyAs->click();
        ExportDialog* dialog = form->Export();
        QVERIFY(dialog != nullptr);
        // A PIC table of rows wider than a byte, and a name the compiler
        // would refuse: the problem list is as long as it gets.
        dialog->Format->setCurrentIndex(1);
        dialog->Name->setText(QStringLiteral("2x"));
        QApplication::processEvents();
        QVERIFY(dialog->Problems->text().count(u'\n') >= 2);
        ExpectFits(*dialog);
    }

    void theDisplayPreviewFits()
    {
        MakeFont();
        form->ShowOverviewAction->trigger();
        emit form->Overview()->PreviewAsked();
        ExpectFits(*form->Preview());
    }

    void theImportDialogsFit()
    {
        ExpectModalFits<ImportDialog>([this] { form->ImportFontAction->trigger(); });
        bool seen = false;
        Answering(
            [this, &seen] {
                auto* import = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
                QVERIFY(import != nullptr);
                const auto close = qScopeGuard([import] { import->reject(); });
                Answering(
                    [&seen] {
                        auto* table = qobject_cast<TableImportDialog*>(QApplication::activeModalWidget());
                        QVERIFY(table != nullptr);
                        seen = true;
                        const auto close = qScopeGuard([table] { table->reject(); });
                        // One number left over, and a line passed over: two
                        // status lines, which must not move the dialog's
                        // controls or grow it.
                        table->Text->setPlainText(QStringLiteral("movlw 0x08\nDB 0x7F, 0x09, 0x09, 0x09, 0x01\n"
                                                                 "DB 0x7F, 0x40, 0x40, 0x40, 0x40, 0x33\n"));
                        QTRY_VERIFY(!table->Reading());
                        QApplication::processEvents();
                        const QSize size = table->size();
                        const QPoint guesses = table->Guesses->pos();
                        QVERIFY(table->Status->text().count(u'\n') >= 1);
                        ExpectFits(*table);
                        table->Text->setPlainText(QStringLiteral("0x7F, 0x09, 0x09, 0x09, 0x01\n"));
                        QTRY_VERIFY(!table->Reading());
                        QApplication::processEvents();
                        QCOMPARE(table->size(), size);
                        QCOMPARE(table->Guesses->pos(), guesses);
                        ExpectFits(*table);
                    },
                    [import] { import->FromTable->click(); });
            },
            [this] { form->ImportFontAction->trigger(); });
        QVERIFY(seen);
    }
};

QTEST_MAIN(DialogFitTest)
#include "DialogFitTest.moc"
