#include "window/Unit1.h"

#include "block/FontIndex.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/Utf8Text.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/ImportDialog.h"
#include "overview/FontModel.h"
#include "overview/FontOverview.h"
#include "preview/DisplayPreview.h"
#include "window/FormFont.h"
#include "window/MessageBoxes.h"
#include "window/WindowPlacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <vector>

namespace {

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }
};

// Answers for objects asked about under this form's class name; nullptr leaves others to the
// remaining factories.
QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TForm1::staticMetaObject.className()) && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // A static, so that a second form does not install the factory again.
    static const bool factoryInstalled = [] {
        // A frame named with its caption, not a filler, to a screen reader.
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrano - Morvale (H) v0.7"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    setFont(FormFont(screen != nullptr ? screen->devicePixelRatio() : 1.0));
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls();
    // The order matters: the mirror reads Memo1, which BuildControls has to have made, the session
    // works on the mirror, and the cell view on the session's grid.
    m_output = std::make_unique<MemoOutputLines>(*Memo1);
    m_session = std::make_unique<glyph::EditSession>(*m_output);
    m_cellView = new CellView(*GroupBox5, m_session->Grid());
    m_tools = std::make_unique<GridActions>(*GroupBox5);
    SetTabOrder();
    BuildOutputActions();
    ConnectHandlers();
    ConnectGridTools();
    // Direct, so that SessionEnding runs before the signal returns, while the session manager
    // still waits for the program.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::SessionEnding, Qt::DirectConnection);
    KeepOnScreen(size());
}

TForm1::~TForm1()
{
    // The overview's list reads the font model, and the export window the
    // output, which go before the window's children do.
    delete m_overview;
    delete m_export;
    delete m_preview;
}

glyph::GridWindow TForm1::ReadWindow() const
{
    return {SpinEdit1->Value(), SpinEdit2->Value()};
}

glyph::OutputSettings TForm1::ReadOutputSettings() const
{
    return {
        .commentSign = Edit2->text().toStdString(),
        .dataLineStart = Edit3->text().toStdString(),
        .dataLineEnd = Edit4->text().toStdString(),
        .characterName = Edit1->text().toStdString(),
    };
}

// The overview is repainted after a failed walk too, once the message box has been closed.
void TForm1::ShowWalkResult(const glyph::WalkResult& result)
{
    if (result.loaded)
        MarkLoadedBlock();
    else
        ShowMessage(this, result.message);
    ShowLoadedInOverview();
}

void TForm1::MarkLoadedBlock()
{
    // Without a loaded block to point at there are no lines, and the box's marking stays as it
    // was.
    if (const auto lines = m_session->LoadedBlockLines(ReadOutputSettings()))
        Memo1->MarkLines(lines->first, lines->second);
}

void TForm1::FormShow()
{
    m_cellView->Bind(ReadWindow());
}

void TForm1::SpinEdit1Change()
{
    m_cellView->Refresh(ReadWindow());
}

void TForm1::Button1Click()
{
    m_session->AppendBlock(ReadWindow(), ReadOutputSettings());
    Memo1->ShowEnd();
    // Appending can change which record is loaded and whether the grid is written, and the
    // overview draws both.
    ShowLoadedInOverview();
}

void TForm1::Button2Click()
{
    m_session->Grid().ClearGrid();
}

void TForm1::Button3Click()
{
    ShowWalkResult(m_session->LoadPrevious(ReadOutputSettings()));
}

void TForm1::Button4Click()
{
    ShowWalkResult(m_session->LoadNext(ReadOutputSettings()));
}

void TForm1::GroupBox5DblClick()
{
    m_cellView->SwitchBackground();
}

void TForm1::JvLED1Click(int cellIndex)
{
    m_session->Grid().ToggleCell(cellIndex);
}

// Sets a given state rather than toggling, so passing over the same cell twice changes it no
// further.
void TForm1::JvLED1Paint(int cellIndex, bool lit)
{
    m_session->Grid().SetCell(cellIndex, lit);
}

void TForm1::ShowOverview()
{
    if (m_overview == nullptr) {
        m_fontModel = std::make_unique<FontModel>(*m_output, ReadOutputSettings());
        m_fontModel->SetLoaded([this] {
            return FontModel::Loaded{LoadedRecordLine().value_or(-1), HasUnwrittenChange()};
        });
        m_overview = new FontOverview(*m_fontModel, this);
        m_overview->setFont(font());
        connect(m_overview, &FontOverview::CharacterChosen, this, &TForm1::OverviewChoose);
        connect(m_overview, &FontOverview::ExportAsked, this, &TForm1::ShowExport);
        connect(m_overview, &FontOverview::PreviewAsked, this, &TForm1::ShowPreview);
        // Every change of the cells may make the loaded character's change
        // written or not; what is drawn asks, so a repaint is all it takes.
        m_gridChanges = m_session->Grid().Subscribe([this](const glyph::DotGrid::CellSet&) { ShowLoadedInOverview(); });
        PlaceBeside(*m_overview, *this);
    }
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
    BuildPreviewSoon();
}

void TForm1::ShowExport()
{
    if (m_export == nullptr) {
        m_export = new ExportDialog(*m_output, ReadOutputSettings(), this);
        m_export->setFont(font());
        connect(m_export, &ExportDialog::PreviewAsked, this, &TForm1::ShowPreview);
        // Beside the overview when it is open, where the font is looked at;
        // the main window stays usable either way.
        const bool overviewShown = m_overview != nullptr && m_overview->isVisible();
        PlaceBeside(*m_export, overviewShown ? static_cast<const QWidget&>(*m_overview) : *this);
    }
    m_export->show();
    m_export->raise();
    m_export->activateWindow();
    BuildPreviewSoon();
}

// The preview opens from the overview and from "Másolás mint…" only, so it
// is built, hidden, a moment after either comes up, when the user is
// looking rather than waiting: F3 then only shows it (windowbench's "open
// the preview").
void TForm1::BuildPreviewSoon()
{
    if (m_preview == nullptr)
        QTimer::singleShot(PreviewBuildDelay, this, &TForm1::BuildPreview);
}

void TForm1::BuildPreview()
{
    if (m_preview != nullptr)
        return;
    m_preview = new DisplayPreview(*m_output, ReadOutputSettings(), this);
    m_preview->setFont(font());
    // Its layout and its native window are made now too, not at F3.
    m_preview->ensurePolished();
    m_preview->layout()->activate();
    m_preview->winId();
}

void TForm1::ShowPreview()
{
    BuildPreview();
    if (!m_previewPlaced) {
        // Beside the main window, whose grid it must never cover; the
        // overview may be left behind it. Where the main window is when
        // it first opens, not when it was built.
        PlaceBeside(*m_preview, *this);
        m_previewPlaced = true;
    }
    // The text looked at in the overview is the one to see on the display.
    if (m_overview != nullptr)
        m_preview->SetText(m_overview->Sample->text());
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void TForm1::ShowLoadedInOverview()
{
    // Before the overview is first opened there is nothing to repaint. The update draws the
    // visible characters anew, and they ask the model's callback for the current state.
    if (m_overview != nullptr)
        m_overview->Characters->viewport()->update();
}

void TForm1::OverviewChoose(int recordLine)
{
    // Writing the change first may move the chosen block's lines.
    const auto chosen = m_session->Follow(recordLine);
    // After a cancel or a refused write nothing is loaded, so the grid keeps its change.
    if (!SettleUnwrittenChange())
        return;
    ShowWalkResult(m_session->LoadAt(chosen->line, ReadOutputSettings()));
    // Chosen by its name, the character keeps it; a new name typed before
    // "KÉSZ" makes a new character of it. The walk leaves the name alone.
    // The name is ready to be typed over, as making "É" from "E" starts.
    const auto character = glyph::BlockCodec(ReadOutputSettings()).Read(*m_output, chosen->line);
    // When no character can be read there, the name field and the focus are left alone.
    if (!character)
        return;
    Edit1->setText(FromUtf8(character->name));
    // Once the double-click that chose it is over, or its release would
    // bring the overview back to the front.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        Edit1->setFocus(Qt::OtherFocusReason);
        Edit1->selectAll();
    });
}

// Gives true when the caller may replace the grid's cells: nothing was unwritten, the change was
// written, or the user discarded it. Discarding alters nothing here.
bool TForm1::SettleUnwrittenChange()
{
    if (!HasUnwrittenChange())
        return true;
    // A block to write into, or else a new one at the end, as "KÉSZ" does.
    const bool intoBlock = LoadedRecordLine().has_value();
    // The answers are 0 to write, 1 to discard and 2 to cancel. Enter and Escape both choose 2, so
    // a hasty key loses nothing.
    const int answer = Ask(this,
        intoBlock ? QStringLiteral("A rácson lévő karakter változása még nincs beírva a blokkjába.")
                  : QStringLiteral("A rácson lévő karakter még nincs beírva a kódba."),
        {{intoBlock ? QStringLiteral("Beírás a blokkjába") : QStringLiteral("Hozzáfűzés új blokkként"),
             QMessageBox::AcceptRole},
            {QStringLiteral("Elvetés"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        2, 2);
    if (answer == 0) {
        // A refused write gives false, which keeps the change on the grid instead of letting a
        // load replace it.
        if (intoBlock)
            return WriteLoadedBlock();
        Button1Click();
        return true;
    }
    // Both 2 and the -1 of a closed box end as false.
    return answer == 1;
}

void TForm1::OutputSettingsChange()
{
    if (m_fontModel)
        m_fontModel->Rebuild(ReadOutputSettings());
    if (m_export != nullptr)
        m_export->SetSettings(ReadOutputSettings());
    if (m_preview != nullptr)
        m_preview->SetSettings(ReadOutputSettings());
}

void TForm1::UpdateLoadedBlock()
{
    WriteLoadedBlock();
}

// Shared by the menu's handler, which ignores the result, and by SettleUnwrittenChange, which
// stops on false. The user has been told of a refusal before it returns.
bool TForm1::WriteLoadedBlock()
{
    // A value here is the reason for refusing; an empty result means the block was written.
    if (const auto refused = m_session->WriteLoadedBlock(ReadWindow(), ReadOutputSettings())) {
        ShowMessage(this,
            *refused == glyph::EditSession::WriteRefusal::BlockGone
                ? "A betöltött karakter blokkja törlődött vagy megváltozott, ezért nem írtam bele."
                : "Még nincs betöltött karakter, amelynek a blokkjába írni lehetne.");
        return false;
    }
    // Marked after the write, since the block's lines may have changed with it.
    MarkLoadedBlock();
    ShowLoadedInOverview();
    return true;
}

void TForm1::ImportFromFont()
{
    ImportDialog dialog(ReadWindow(), ReadOutputSettings(), m_session->Grid().Cells(), this);
    dialog.SetOutputFont([this] {
        glyph::FontIndex index;
        index.Rebuild(*m_output, ReadOutputSettings());
        return index.Characters();
    });
    connect(&dialog, &ImportDialog::CharacterImported, this,
        [this](const glyph::DotGrid::CellSet& cells) { m_session->Grid().SetCells(cells); });
    connect(&dialog, &ImportDialog::BlocksImported, this, [this](const std::vector<std::string>& lines) {
        m_output->AppendLines(lines);
        Memo1->ShowEnd();
    });
    dialog.exec();
}

void TForm1::GroupBox5ContextMenu(QPoint globalPos)
{
    // The chosen action is not looked at here, because each one triggers its own handler.
    QMenu::exec(m_tools->menu, globalPos, nullptr, GroupBox5);
}

void TForm1::ApplyGridTool(glyph::DotGrid::CellSet (*tool)(const glyph::DotGrid::CellSet&, glyph::GridWindow))
{
    glyph::DotGrid& grid = m_session->Grid();
    // The tool gives back a new set built from the current cells, and the grid takes it in one
    // call.
    grid.SetCells(tool(grid.Cells(), ReadWindow()));
}

void TForm1::GridUndo()
{
    m_session->History().Undo();
}

void TForm1::GridRedo()
{
    m_session->History().Redo();
}

void TForm1::GridCopy()
{
    // Written with the current output settings, which ClipboardCharacter also passes when it reads
    // a text back.
    QGuiApplication::clipboard()->setText(
        FromUtf8(glyph::CopiedCharacter(m_session->Grid().Cells(), ReadWindow(), ReadOutputSettings())));
}

void TForm1::GridCut()
{
    // The copy has to come first, as it reads the cells that the next call changes.
    GridCopy();
    ApplyGridTool(glyph::ClearInside);
}

// Reads the clipboard without changing the grid; over selects laying the character on the present
// cells. Having told the user when nothing fits, it gives nullopt, so callers simply return.
std::optional<glyph::PastedCharacter> TForm1::ClipboardCharacter(bool over)
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const glyph::DotGrid::CellSet& cells = m_session->Grid().Cells();
    const glyph::PastedCharacter pasted = over
        ? glyph::OverlaidCharacter(text, cells, ReadWindow(), ReadOutputSettings())
        : glyph::ReadPastedCharacter(text, cells, ReadWindow(), ReadOutputSettings());
    if (pasted.kind == glyph::PastedCharacter::Kind::None) {
        ShowMessage(this, "A vágólapon nincs beilleszthető karakter.");
        return std::nullopt;
    }
    return pasted;
}

void TForm1::GridPaste()
{
    const auto pasted = ClipboardCharacter(false);
    if (!pasted)
        return;
    // Goes through the session, not straight to the grid, and the loaded block is marked again
    // afterwards.
    m_session->Paste(*pasted);
    MarkLoadedBlock();
}

void TForm1::GridOverlayPaste()
{
    const auto pasted = ClipboardCharacter(true);
    if (!pasted)
        return;
    // The present cells went into the overlay, so setting the result keeps their lit dots. Nothing
    // but the cells is taken over.
    m_session->Grid().SetCells(pasted->cells);
    // An accent that merged into its letter is told where the letters are
    // being made, beside the overview's characters.
    if (m_overview != nullptr)
        m_overview->Status->setText(pasted->fellOnLit == 0
                ? QStringLiteral("Ráillesztés: egy pont sem esett már világító pontra.")
                : QStringLiteral("Ráillesztés: %1 pont már világító pontra esett, ott összeolvad a betűvel.")
                      .arg(pasted->fellOnLit));
}
