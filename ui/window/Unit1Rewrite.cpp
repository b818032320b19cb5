#include "window/Unit1.h"

#include "controls/EditBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/Utf8Text.h"
#include "dialogs/LongWork.h"
#include "dialogs/RewriteDialog.h"
#include "window/MessageBoxes.h"
#include "window/UndoStep.h"

#include <QSignalBlocker>
#include <QStringList>

#include <memory>

// "Minden blokk átírása…": every block written again with other texts, moved
// or of another size, asked about first where dots or hand edits would be
// lost, and one step of the output box's history with the texts and the
// size it changed.

void TForm1::RewriteAllBlocks()
{
    RewriteDialog dialog(ReadOutputSettings(), ReadWindow(), this);
    dialog.setFont(font());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const glyph::OutputSettings rewritten = dialog.Settings();
    const glyph::Reshape reshape = dialog.Reshape();
    const auto plan = WithProgress(this, QStringLiteral("Blokkok átírása…"), [&](const glyph::Progress& progress) {
        return glyph::PlanRewrite(
            *m_output, {.from = ReadOutputSettings(), .to = rewritten, .reshape = reshape}, progress);
    });
    if (!plan || !AgreeToPushOut(plan->pushedOut))
        return;
    bool handEditedToo = false;
    if (const int handEdited = plan->HandEdited(); handEdited > 0) {
        const auto answer = AskHandEdited(handEdited);
        if (!answer)
            return;
        handEditedToo = *answer;
    }
    const std::vector<glyph::BlockEdit> edits = plan->Edits(handEditedToo);
    const glyph::OutputSettings before = ReadOutputSettings();
    const glyph::GridWindow sizeBefore(SpinEdit1->Value(), SpinEdit2->Value());
    const glyph::GridWindow sizeAfter = reshape.size.value_or(sizeBefore);
    // The texts and the size go back with the rewrite's one undo in the
    // output box, and come again with its redo.
    m_output->WithNextEdit(
        std::make_unique<UndoStep>([this, before, sizeBefore] { ShowWrittenWith(before, sizeBefore); },
            [this, rewritten, sizeAfter] { ShowWrittenWith(rewritten, sizeAfter); }));
    {
        // About 25 µs an edit: some thousands take long enough to be told.
        // Halfway through, the box cannot take events, so it cannot be
        // stopped; the planning before it can.
        constexpr std::size_t TellFrom = 10'000;
        const auto busy
            = edits.size() >= TellFrom ? ShowBusy(this, QStringLiteral("A blokkok beírása a kódba…")) : nullptr;
        m_session->Rewrite(edits, rewritten, reshape);
    }
    ShowWrittenWith(rewritten, sizeAfter);
}

void TForm1::ShowWrittenWith(const glyph::OutputSettings& settings, glyph::GridWindow size)
{
    {
        // The three texts change as one: the blocks are found again once.
        const QSignalBlocker commentSign(Edit2);
        const QSignalBlocker dataLineStart(Edit3);
        const QSignalBlocker dataLineEnd(Edit4);
        Edit2->setText(FromUtf8(settings.commentSign));
        Edit3->setText(FromUtf8(settings.dataLineStart));
        Edit4->setText(FromUtf8(settings.dataLineEnd));
    }
    // The characters drawn next are of the font's size.
    if (size.Width() != SpinEdit1->Value() || size.Height() != SpinEdit2->Value()) {
        SpinEdit1->setText(QString::number(size.Width()));
        SpinEdit2->setText(QString::number(size.Height()));
    }
    OutputSettingsChange();
}

bool TForm1::AgreeToPushOut(const std::vector<glyph::Rewrite::Loss>& pushedOut)
{
    if (pushedOut.empty())
        return true;
    // A few names tell which characters; thousands would not fit the box.
    constexpr std::size_t NamesShown = 10;
    QStringList names;
    int dots = 0;
    for (const glyph::Rewrite::Loss& loss : pushedOut) {
        dots += loss.dots;
        if (names.size() < static_cast<qsizetype>(NamesShown))
            names << (loss.name.empty() ? QStringLiteral("név nélküli (%1. sor)").arg(loss.recordLine + 1)
                                        : QStringLiteral("„%1”").arg(FromUtf8(loss.name)));
    }
    if (pushedOut.size() > NamesShown)
        names << QStringLiteral("…");
    const int answer = Ask(this,
        QStringLiteral("Az eltolás %1 karakter %2 pontját a 12 × 12-es rácson kívülre tolná, ezek a pontok "
                       "elvesznének: %3.")
            .arg(pushedOut.size())
            .arg(dots)
            .arg(names.join(QStringLiteral(", "))),
        {{QStringLiteral("Átírás így is"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        1, 1);
    return answer == 0;
}

std::optional<bool> TForm1::AskHandEdited(int handEdited)
{
    const int answer = Ask(this,
        QStringLiteral("%1 blokk adatsorai eltérnek a rekordjuktól, valószínűleg kézzel szerkesztették őket. "
                       "Ha ezeket is újraírja, a kézi változtatások elvesznek, és a rekord pontjai kerülnek a "
                       "helyükre.")
            .arg(handEdited),
        {{QStringLiteral("Ezek maradjanak változatlanul"), QMessageBox::AcceptRole},
            {QStringLiteral("Ezeket is újraírja"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        0, 2);
    if (answer < 0 || answer == 2)
        return std::nullopt;
    return answer == 1;
}
