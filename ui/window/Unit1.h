#pragma once

#include "block/OutputSettings.h"
#include "block/RecordWalk.h"
#include "block/RewritePlan.h"
#include "controls/CellView.h"
#include "grid/CharacterText.h"
#include "grid/DotGrid.h"
#include "grid/GridWindow.h"
#include "session/EditSession.h"
#include "window/GridActions.h"
#include "window/MemoOutputLines.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class EditBox;
class FontModel;
class DisplayPreview;
class ExportDialog;
class FontOverview;
class GroupBox;
class QAction;
class QSessionManager;
class MemoBox;
class QLabel;
class QPushButton;
class SpinField;

// The program's one window. Its controls are named after their kind with a
// running number, and one handler serves each event; the handlers read the
// controls afresh each time and hand them to the glyph core or the cell view.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int ClientWidth = 560;
    static constexpr int ClientHeight = 337;
    // Long enough for the window that opens the preview to have drawn, in ms.
    static constexpr int PreviewBuildDelay = 250;
    static constexpr QPoint DesignedTopLeft{288, 478};

    // Where a window of frameSize goes: at its designed place, moved just
    // enough to lie wholly inside available when it would not fit there.
    static QPoint PlacedTopLeft(const QRect& available, const QSize& frameSize);

    GroupBox* GroupBox1;
    SpinField* SpinEdit1;
    QLabel* Label1;
    SpinField* SpinEdit2;
    QPushButton* Button1;
    QPushButton* Button2;
    GroupBox* GroupBox2;
    EditBox* Edit2;
    GroupBox* GroupBox3;
    QLabel* Label3;
    EditBox* Edit3;
    QLabel* Label4;
    EditBox* Edit4;
    GroupBox* GroupBox4;
    MemoBox* Memo1;
    GroupBox* GroupBox5;
    GroupBox* GroupBox6;
    EditBox* Edit1;
    QPushButton* Button3;
    QPushButton* Button4;

    const glyph::DotGrid& Grid() const { return m_session->Grid(); }
    const glyph::RecordWalk& Walk() const { return m_session->Walk(); }
    // The output box's lines as the core reads them.
    const glyph::OutputLines& Output() const { return *m_output; }
    // JvLED1 … JvLED144, children of GroupBox5, in CellIndex order.
    const CellView& Cells() const { return *m_cellView; }
    // The tools of the grid, in its context menu and on their keys.
    const GridActions& Tools() const { return *m_tools; }
    // The window over the output's characters, made when first opened.
    FontOverview* Overview() const { return m_overview; }
    // "Másolás mint…", made when first asked for.
    ExportDialog* Export() const { return m_export; }
    // "Kijelző előnézet", made when first asked for.
    DisplayPreview* Preview() const { return m_preview; }
    std::optional<int> LoadedRecordLine() const { return m_session->LoadedRecordLine(); }
    bool HasUnwrittenChange() const { return m_session->HasUnwrittenChange(); }

    // F2 anywhere in the window: the overview of the output's characters.
    QAction* ShowOverviewAction;
    // Ctrl+Return anywhere in the window, and the output box's menu: the
    // block of the record line loaded last, written again from the grid.
    QAction* UpdateBlockAction;
    // The output box's menu: every block written again with other texts.
    QAction* RewriteBlocksAction;
    // The output box's menu and the overview: the font in the form its
    // target needs, in a window of its own beside the overview.
    QAction* ExportFontAction;
    // Ctrl+I anywhere in the window, and the grid's menu: characters from a
    // font, into the grid or as blocks into the output.
    QAction* ImportFontAction;

public slots:
    void FormShow();
    void SpinEdit1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void GroupBox5DblClick();
    void JvLED1Click(int cellIndex);
    // A lamp crossed by a stroke takes the state the stroke's first lamp took.
    void JvLED1Paint(int cellIndex, bool lit);
    void GroupBox5ContextMenu(QPoint globalPos);
    void GridUndo();
    void GridRedo();
    void GridCopy();
    void GridCut();
    void GridPaste();
    void GridOverlayPaste();
    void ShowOverview();
    void ShowExport();
    void ShowPreview();
    void BuildPreviewSoon();
    void BuildPreview();
    void OverviewChoose(int recordLine);
    void UpdateLoadedBlock();
    void RewriteAllBlocks();
    void ImportFromFont();
    void OutputSettingsChange();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Closing asks first when the output holds work not copied whole.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void SetTabOrder();
    glyph::GridWindow ReadWindow() const;
    glyph::OutputSettings ReadOutputSettings() const;
    // The block a load marked in the output, or the walk's message.
    void ShowWalkResult(const glyph::WalkResult& result);
    // Asks what becomes of an unwritten change before another character is
    // loaded over it; false to stay.
    bool SettleUnwrittenChange();
    bool WriteLoadedBlock();
    // The character on the clipboard, pasted over the grid or in place of
    // its window; nothing, after a message, when there is none.
    std::optional<glyph::PastedCharacter> ClipboardCharacter(bool over);
    // Whether blocks whose data lines were edited by hand are rewritten
    // too; nothing to stop the rewrite.
    std::optional<bool> AskHandEdited(int handEdited);
    // The overview draws which character is loaded and whether the grid
    // holds a change of it not yet written.
    void ShowLoadedInOverview();
    // Whether the user agrees to lose the dots a move would push off the
    // grid; asked only when there are some.
    bool AgreeToPushOut(const std::vector<glyph::Rewrite::Loss>& pushedOut);
    // The comment sign, the data line texts and the matrix size a rewrite
    // wrote the blocks with, shown in their fields.
    void ShowWrittenWith(const glyph::OutputSettings& settings, glyph::GridWindow size);
    void ConnectGridTools();
    void ApplyGridTool(glyph::DotGrid::CellSet (*tool)(const glyph::DotGrid::CellSet&, glyph::GridWindow));
    void EnableGridTools();
    void BuildOutputActions();
    void MarkLoadedBlock();
    bool WorkWouldBeLost() const;
    bool AgreeToLoseWork();
    void SessionEnding(QSessionManager& manager);
    void KeepOnScreen(const QSize& frameSize);

    // Whether the window was kept on screen with its frame, which a window
    // manager gives it some time after it shows.
    bool m_framePlaced = false;
    std::unique_ptr<MemoOutputLines> m_output;
    std::unique_ptr<glyph::EditSession> m_session;
    glyph::Subscription m_historyChanges;
    glyph::Subscription m_gridChanges;
    CellView* m_cellView;
    std::unique_ptr<GridActions> m_tools;
    std::unique_ptr<FontModel> m_fontModel;
    FontOverview* m_overview = nullptr;
    ExportDialog* m_export = nullptr;
    DisplayPreview* m_preview = nullptr;
    bool m_previewPlaced = false;
    // The output's revision when the user last agreed to lose it, so that
    // the close following a session's end does not ask again.
    int m_closeAgreedAt = -1;
    bool m_askingToClose = false;
};
