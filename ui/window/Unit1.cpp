#include "window/Unit1.h"

#include "block/BlockEdits.h"
#include "block/CodeBlock.h"
#include "block/FontIndex.h"
#include "block/RewritePlan.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/StarLabel.h"
#include "controls/Utf8Text.h"
#include "dialogs/ImportDialog.h"
#include "dialogs/LongWork.h"
#include "dialogs/RewriteDialog.h"
#include "grid/CharacterText.h"
#include "overview/FontModel.h"
#include "overview/FontOverview.h"
#include "window/ClipboardManager.h"
#include "window/FormFont.h"
#include "window/WindowPlacement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

template <typename Control> Control* Place(Control* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* MakeButton(const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

GroupBox* MakeGroupBox(const char* title, QWidget* parent)
{
    return new GroupBox(QString::fromUtf8(title), parent);
}

void ShowMessage(QWidget* parent, std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, parent->windowTitle(), FromUtf8(text), QMessageBox::Ok, parent);
    // A window of its own takes neither the font nor the style's icons from
    // the window it belongs to.
    box.setFont(parent->font());
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

// Asks text with buttons of their roles, in the window's font and without
// icons; the first button is what Enter and Escape choose unless
// escapeButton says otherwise. Gives back the index of the button clicked,
// or -1 when the box was closed.
int Ask(QWidget* parent, const QString& text, const std::vector<std::pair<QString, QMessageBox::ButtonRole>>& buttons,
    std::size_t defaultButton, std::size_t escapeButton)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(), text, QMessageBox::NoButton, parent);
    box.setFont(parent->font());
    std::vector<QPushButton*> made;
    for (const auto& [label, role] : buttons) {
        made.push_back(box.addButton(label, role));
        made.back()->setIcon(QIcon());
    }
    box.setDefaultButton(made[defaultButton]);
    box.setEscapeButton(made[escapeButton]);
    box.exec();
    const auto clicked = std::find(made.begin(), made.end(), box.clickedButton());
    return clicked == made.end() ? -1 : static_cast<int>(clicked - made.begin());
}

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }
};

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
    m_cellView = new CellView(*GroupBox5, m_grid);
    m_tools = std::make_unique<GridActions>(*GroupBox5);
    m_output = std::make_unique<MemoOutputLines>(*Memo1);
    m_loadedBlocks = std::make_unique<glyph::LoadedBlocks>(*m_output);
    SetTabOrder();
    BuildOutputActions();
    ConnectHandlers();
    ConnectGridTools();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::SessionEnding, Qt::DirectConnection);
    KeepOnScreen(size());
}

void TForm1::KeepOnScreen(const QSize& frameSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint topLeft = screen != nullptr ? PlacedTopLeft(screen->availableGeometry(), frameSize) : DesignedTopLeft;
    if (topLeft != pos())
        move(topLeft);
}

TForm1::~TForm1()
{
    // The overview's list reads the font model, which goes before the
    // window's children do.
    delete m_overview;
}

void TForm1::BuildOutputActions()
{
    ShowOverviewAction = new QAction(QStringLiteral("Karakterek áttekintése"), this);
    ShowOverviewAction->setShortcut(Qt::Key_F2);
    UpdateBlockAction = new QAction(QStringLiteral("A betöltött blokk frissítése a rácsból"), this);
    UpdateBlockAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    RewriteBlocksAction = new QAction(QStringLiteral("Minden blokk átírása…"), this);
    ImportFontAction = new QAction(QStringLiteral("Importálás betűkészletből…"), this);
    ImportFontAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction* action : {ShowOverviewAction, UpdateBlockAction, RewriteBlocksAction, ImportFontAction})
        action->setShortcutContext(Qt::WindowShortcut);
    addActions({ShowOverviewAction, UpdateBlockAction, ImportFontAction});
    Memo1->SetMenuActions({UpdateBlockAction, RewriteBlocksAction, ShowOverviewAction});
}

QPoint TForm1::PlacedTopLeft(const QRect& available, const QSize& frameSize)
{
    const int left
        = std::max(available.left(), std::min(DesignedTopLeft.x(), available.right() + 1 - frameSize.width()));
    const int top
        = std::max(available.top(), std::min(DesignedTopLeft.y(), available.bottom() + 1 - frameSize.height()));
    return {left, top};
}

void TForm1::BuildControls()
{
    GroupBox1 = Place(MakeGroupBox("Pontmátrix típus", this), 8, 0, 113, 49);
    using glyph::GridWindow;
    constexpr SpinField::Limits sides{.minimum = GridWindow::MinimumSide, .maximum = GridWindow::MaximumSide};
    // Made with their start values, which reach no handler.
    SpinEdit1 = Place(new SpinField(sides, GridWindow::DefaultWidth, GroupBox1), 8, 16, 41, 22);
    Label1 = Place(new StarLabel(GroupBox1), 50, 16, 8, 20);
    // The star between the two fields is meant to stand out.
    QFont star = font();
    star.setBold(true);
    star.setPixelSize(16);
    Label1->setFont(star);
    SpinEdit2 = Place(new SpinField(sides, GridWindow::DefaultHeight, GroupBox1), 60, 16, 41, 22);

    Button1 = Place(MakeButton("KÉSZ", this), 8, 283, 75, 22);
    Button2 = Place(MakeButton("TÖRLÉS", this), 8, 307, 75, 22);

    GroupBox2 = Place(MakeGroupBox("Megjegyzés jel", this), 128, 0, 89, 49);
    Edit2 = Place(new EditBox(QStringLiteral(";"), GroupBox2), 8, 16, 65, 21);

    GroupBox3 = Place(MakeGroupBox("Adatsor", this), 296, 280, 257, 49);
    Label3 = Place(new QLabel(QStringLiteral("Kezdet:"), GroupBox3), 8, 22, 36, 13);
    Edit3 = Place(new EditBox(QStringLiteral("RETLW B'"), GroupBox3), 48, 16, 81, 21);
    Label4 = Place(new QLabel(QString::fromUtf8("Vég:"), GroupBox3), 136, 22, 22, 13);
    Edit4 = Place(new EditBox(QStringLiteral("'"), GroupBox3), 160, 16, 81, 21);

    GroupBox4 = Place(MakeGroupBox("Generált kód:", this), 224, 0, 329, 273);
    Memo1 = Place(new MemoBox(GroupBox4), 8, 16, 313, 249);

    GroupBox5 = Place(MakeGroupBox("Karaktertérkép (dupla-klikk: színváltás)", this), 8, 56, 209, 217);

    GroupBox6 = Place(MakeGroupBox("Karakter neve", this), 168, 280, 121, 49);
    Edit1 = Place(new EditBox(QString(), GroupBox6), 8, 16, 105, 21);

    Button3 = Place(MakeButton("ELÔZÔ", this), 88, 283, 75, 22);
    Button4 = Place(MakeButton("KÖVETKEZÔ", this), 88, 307, 75, 22);

    const std::pair<QObject*, const char*> names[] = {
        {GroupBox1, "GroupBox1"},
        {SpinEdit1, "SpinEdit1"},
        {Label1, "Label1"},
        {SpinEdit2, "SpinEdit2"},
        {Button1, "Button1"},
        {Button2, "Button2"},
        {GroupBox2, "GroupBox2"},
        {Edit2, "Edit2"},
        {GroupBox3, "GroupBox3"},
        {Label3, "Label3"},
        {Edit3, "Edit3"},
        {Label4, "Label4"},
        {Edit4, "Edit4"},
        {GroupBox4, "GroupBox4"},
        {Memo1, "Memo1"},
        {GroupBox5, "GroupBox5"},
        {GroupBox6, "GroupBox6"},
        {Edit1, "Edit1"},
        {Button3, "Button3"},
        {Button4, "Button4"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // Boxes without a text of their own are named after their group; where
    // a group holds two, after what each one is.
    const std::pair<QWidget*, const char*> accessibleNames[] = {
        {SpinEdit1, "Pontmátrix típus – szélesség"},
        {SpinEdit2, "Pontmátrix típus – magasság"},
        {Edit2, "Megjegyzés jel"},
        {Edit3, "Adatsor – Kezdet"},
        {Edit4, "Adatsor – Vég"},
        {Memo1, "Generált kód"},
        {Edit1, "Karakter neve"},
    };
    for (const auto& [control, name] : accessibleNames)
        control->setAccessibleName(QString::fromUtf8(name));
}

void TForm1::SetTabOrder()
{
    QWidget* const order[]
        = {SpinEdit1, SpinEdit2, Button1, Button2, Edit2, Edit3, Edit4, Memo1, GroupBox5, Edit1, Button3, Button4};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::ConnectHandlers()
{
    connect(SpinEdit1, &SpinField::Change, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit2, &SpinField::Change, this, &TForm1::SpinEdit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(GroupBox5, &GroupBox::DblClick, this, &TForm1::GroupBox5DblClick);
    connect(m_cellView, &CellView::CellClicked, this, &TForm1::JvLED1Click);
    connect(m_cellView, &CellView::CellPainted, this, &TForm1::JvLED1Paint);
    connect(m_cellView, &CellView::StrokeStarted, this, [this] { m_history.BeginStep(); });
    connect(m_cellView, &CellView::StrokeFinished, this, [this] { m_history.EndStep(); });
    connect(m_cellView, &CellView::ContextMenuRequested, this, &TForm1::GroupBox5ContextMenu);
    connect(ShowOverviewAction, &QAction::triggered, this, &TForm1::ShowOverview);
    connect(UpdateBlockAction, &QAction::triggered, this, &TForm1::UpdateLoadedBlock);
    connect(RewriteBlocksAction, &QAction::triggered, this, &TForm1::RewriteAllBlocks);
    connect(ImportFontAction, &QAction::triggered, this, &TForm1::ImportFromFont);
    for (EditBox* setting : {Edit2, Edit3, Edit4})
        connect(setting, &QLineEdit::textChanged, this, &TForm1::OutputSettingsChange);
}

void TForm1::ConnectGridTools()
{
    const GridActions& tools = *m_tools;
    connect(tools.undo, &QAction::triggered, this, &TForm1::GridUndo);
    connect(tools.redo, &QAction::triggered, this, &TForm1::GridRedo);
    for (const glyph::Direction direction :
        {glyph::Direction::Left, glyph::Direction::Right, glyph::Direction::Up, glyph::Direction::Down}) {
        const auto at = static_cast<std::size_t>(direction);
        connect(tools.shift[at], &QAction::triggered, this,
            [this, direction] { m_grid.SetCells(glyph::ShiftCells(m_grid.Cells(), ReadWindow(), direction)); });
        connect(tools.roll[at], &QAction::triggered, this,
            [this, direction] { m_grid.SetCells(glyph::RollCells(m_grid.Cells(), ReadWindow(), direction)); });
    }
    const std::pair<QAction*, glyph::DotGrid::CellSet (*)(const glyph::DotGrid::CellSet&, glyph::GridWindow)>
        transforms[] = {
            {tools.mirrorLeftRight, glyph::MirrorLeftRight},
            {tools.mirrorTopBottom, glyph::MirrorTopBottom},
            {tools.invert, glyph::InvertCells},
            {tools.clearOutside, glyph::ClearOutside},
        };
    for (const auto& transform : transforms) {
        const auto tool = transform.second;
        connect(transform.first, &QAction::triggered, this, [this, tool] { ApplyGridTool(tool); });
    }
    // A quarter turn of a matrix that is not square would not fit it; the
    // key says so rather than doing nothing unexplained.
    for (const auto& [action, tool] : {std::pair{tools.rotateClockwise, &glyph::RotateClockwise},
             std::pair{tools.rotateAnticlockwise, &glyph::RotateAnticlockwise}}) {
        connect(action, &QAction::triggered, this, [this, tool = tool] {
            const glyph::GridWindow window = ReadWindow();
            if (window.IsSquare())
                return ApplyGridTool(tool);
            ShowMessage(this,
                QStringLiteral("Forgatni csak négyzet alakú pontmátrixot lehet, ez most %1 × %2 pontos.")
                    .arg(window.Columns())
                    .arg(window.Rows())
                    .toStdString());
        });
    }
    connect(tools.copy, &QAction::triggered, this, &TForm1::GridCopy);
    connect(tools.cut, &QAction::triggered, this, &TForm1::GridCut);
    connect(tools.paste, &QAction::triggered, this, &TForm1::GridPaste);
    connect(tools.overlayPaste, &QAction::triggered, this, &TForm1::GridOverlayPaste);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // What works on the loaded character, and where characters come from.
    m_tools->menu << separator << UpdateBlockAction << ShowOverviewAction << ImportFontAction;
    m_historyChanges = m_history.Subscribe([this] { EnableGridTools(); });
    EnableGridTools();
}

void TForm1::EnableGridTools()
{
    m_tools->undo->setEnabled(m_history.CanUndo());
    m_tools->redo->setEnabled(m_history.CanRedo());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from its icon is shown by the system; that is no
    // new showing of the form.
    if (event->spontaneous())
        return;
    FormShow();
    // Only now may a window manager have framed the window; the frame must
    // fit on the screen too.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(frameGeometry().size()); });
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager frames the window when it gets round to it, and puts
    // it where the program asked without counting the frame: the first
    // move that comes with a frame is checked once more. Moves after it are
    // the user's.
    if (m_framePlaced || frameGeometry() == geometry())
        return;
    m_framePlaced = true;
    KeepOnScreen(frameGeometry().size());
}

bool TForm1::WorkWouldBeLost() const
{
    // The output is the user's only copy of the font. A copy of its whole
    // text marks the document unmodified, and an undo back to that state
    // does too; but the copy outlives the program only where a clipboard
    // manager takes it over, and only while the clipboard still holds it.
    const QTextDocument& output = *Memo1->document();
    if (output.isEmpty() || output.revision() == m_closeAgreedAt)
        return false;
    const bool kept = !output.isModified() && !Memo1->WholeCopy().isEmpty() && ClipboardManagerRunning()
        && QGuiApplication::clipboard()->text() == Memo1->WholeCopy();
    return !kept;
}

bool TForm1::AgreeToLoseWork()
{
    // A second close while the question is open (a signal, the session)
    // waits for its answer.
    if (m_askingToClose)
        return false;
    m_askingToClose = true;
    const auto asked = qScopeGuard([this] { m_askingToClose = false; });
    const int answer = Ask(this,
        QStringLiteral("A generált kód a legutóbbi teljes másolás óta megváltozott, és bezáráskor elvész. "
                       "Bezárja a programot?"),
        {{QStringLiteral("Bezárás, a kód elvetése"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        1, 1);
    if (answer != 0)
        return false;
    m_closeAgreedAt = Memo1->document()->revision();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (WorkWouldBeLost() && !AgreeToLoseWork()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::SessionEnding(QSessionManager& manager)
{
    if (!WorkWouldBeLost())
        return;
    // Without leave to ask, the session ends as the desktop wants; the
    // clipboard manager, if any, keeps what was last copied.
    if (!manager.allowsInteraction())
        return;
    if (!AgreeToLoseWork()) {
        manager.cancel();
        return;
    }
    manager.release();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The size hints keep a window manager from resizing the window; a
    // maximise asked for all the same is undone.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & enlarged))
        setWindowState(windowState() & ~enlarged);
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

void TForm1::ShowWalkResult(const glyph::WalkResult& result)
{
    if (result.loaded)
        MarkLoadedBlock();
    else
        ShowMessage(this, result.message);
}

std::optional<int> TForm1::LoadedRecordLine() const
{
    const auto& loaded = m_history.Loaded();
    return loaded ? m_loadedBlocks->Line(*loaded) : std::nullopt;
}

bool TForm1::HasUnwrittenChange() const
{
    // What the output holds as it was loaded, or as "KÉSZ" wrote it, is
    // not lost; nor is a dark grid: "TÖRLÉS" after "KÉSZ" is how the next
    // character is begun.
    const glyph::DotGrid::CellSet& cells = m_grid.Cells();
    const auto& loaded = m_history.Loaded();
    return cells.any() && cells != m_lastWritten && !(loaded && cells == loaded->cells);
}

void TForm1::LoadWith(const std::function<glyph::WalkResult()>& load)
{
    m_history.BeginStep();
    const glyph::WalkResult result = load();
    if (result.loaded)
        m_history.SetLoaded(m_loadedBlocks->Track(m_walk.CurrentRecordLine(), m_grid.Cells()));
    m_history.EndStep();
    ShowWalkResult(result);
    ShowLoadedInOverview();
}

void TForm1::MarkLoadedBlock()
{
    const auto line = LoadedRecordLine();
    if (!line)
        return;
    if (const auto character = glyph::BlockCodec(ReadOutputSettings()).Read(*m_output, *line))
        Memo1->MarkLines(character->FirstLine(), character->LastLine());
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
    glyph::WriteCodeBlock(m_grid, ReadWindow(), ReadOutputSettings(), *m_output);
    m_lastWritten = m_grid.Cells();
    Memo1->ShowEnd();
    ShowLoadedInOverview();
}

void TForm1::Button2Click()
{
    m_grid.ClearGrid();
}

void TForm1::Button3Click()
{
    LoadWith([this] { return m_walk.LoadPreviousRecord(m_grid, ReadOutputSettings(), *m_output); });
}

void TForm1::Button4Click()
{
    LoadWith([this] { return m_walk.LoadNextRecord(m_grid, ReadOutputSettings(), *m_output); });
}

void TForm1::GroupBox5DblClick()
{
    m_cellView->SwitchBackground();
}

void TForm1::JvLED1Click(int cellIndex)
{
    m_grid.ToggleCell(cellIndex);
}

void TForm1::JvLED1Paint(int cellIndex, bool lit)
{
    m_grid.SetCell(cellIndex, lit);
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
        // Every change of the cells may make the loaded character's change
        // written or not; what is drawn asks, so a repaint is all it takes.
        m_gridChanges = m_grid.Subscribe([this](const glyph::DotGrid::CellSet&) { ShowLoadedInOverview(); });
        PlaceBeside(*m_overview, *this);
    }
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
}

void TForm1::ShowLoadedInOverview()
{
    if (m_overview != nullptr)
        m_overview->Characters->viewport()->update();
}

void TForm1::OverviewChoose(int recordLine)
{
    // Writing the change first may move the chosen block's lines.
    const auto chosen = m_loadedBlocks->Track(recordLine, {});
    if (!SettleUnwrittenChange())
        return;
    LoadWith([this, &chosen] { return m_walk.LoadRecordAt(chosen->line, m_grid, ReadOutputSettings(), *m_output); });
    // Chosen by its name, the character keeps it; a new name typed before
    // "KÉSZ" makes a new character of it. The walk leaves the name alone.
    // The name is ready to be typed over, as making "É" from "E" starts.
    const auto character = glyph::BlockCodec(ReadOutputSettings()).Read(*m_output, chosen->line);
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

bool TForm1::SettleUnwrittenChange()
{
    if (!HasUnwrittenChange())
        return true;
    // A block to write into, or else a new one at the end, as "KÉSZ" does.
    const bool intoBlock = LoadedRecordLine().has_value();
    const int answer = Ask(this,
        intoBlock ? QStringLiteral("A rácson lévő karakter változása még nincs beírva a blokkjába.")
                  : QStringLiteral("A rácson lévő karakter még nincs beírva a kódba."),
        {{intoBlock ? QStringLiteral("Beírás a blokkjába") : QStringLiteral("Hozzáfűzés új blokkként"),
             QMessageBox::AcceptRole},
            {QStringLiteral("Elvetés"), QMessageBox::DestructiveRole},
            {QStringLiteral("Mégse"), QMessageBox::RejectRole}},
        2, 2);
    if (answer == 0) {
        if (intoBlock)
            return WriteLoadedBlock();
        Button1Click();
        return true;
    }
    return answer == 1;
}

void TForm1::OutputSettingsChange()
{
    if (m_fontModel)
        m_fontModel->Rebuild(ReadOutputSettings());
}

void TForm1::UpdateLoadedBlock()
{
    WriteLoadedBlock();
}

bool TForm1::WriteLoadedBlock()
{
    const auto line = LoadedRecordLine();
    const auto edit = line ? glyph::UpdateBlock(*m_output, *line, m_grid.Cells(), ReadWindow(), ReadOutputSettings())
                           : std::nullopt;
    if (!edit) {
        ShowMessage(this,
            m_history.Loaded() ? "A betöltött karakter blokkja törlődött vagy megváltozott, ezért nem írtam bele."
                               : "Még nincs betöltött karakter, amelynek a blokkjába írni lehetne.");
        return false;
    }
    m_output->ReplaceLines(edit->first, edit->removed, edit->lines);
    m_loadedBlocks->Rewritten(*m_history.Loaded(), m_grid.Cells());
    MarkLoadedBlock();
    ShowLoadedInOverview();
    return true;
}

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
    const auto loadedLine = LoadedRecordLine();
    // The grid moves with the font when it shows its loaded character as
    // it stands; a change not yet written stays as the user drew it.
    const bool gridFollows = loadedLine && !HasUnwrittenChange() && m_grid.Cells() == m_history.Loaded()->cells;
    const std::vector<glyph::BlockEdit> edits = plan->Edits(handEditedToo);
    {
        // About 25 µs an edit: some thousands take long enough to be told.
        // Halfway through, the box cannot take events, so it cannot be
        // stopped; the planning before it can.
        constexpr std::size_t TellFrom = 10'000;
        const auto busy
            = edits.size() >= TellFrom ? ShowBusy(this, QStringLiteral("A blokkok beírása a kódba…")) : nullptr;
        m_output->ReplaceEach(edits);
    }
    {
        // The three texts change as one: the blocks are found again once.
        const QSignalBlocker commentSign(Edit2);
        const QSignalBlocker dataLineStart(Edit3);
        const QSignalBlocker dataLineEnd(Edit4);
        Edit2->setText(FromUtf8(rewritten.commentSign));
        Edit3->setText(FromUtf8(rewritten.dataLineStart));
        Edit4->setText(FromUtf8(rewritten.dataLineEnd));
    }
    // The characters drawn next are of the font's new size.
    if (reshape.size) {
        SpinEdit1->setText(QString::number(reshape.size->Width()));
        SpinEdit2->setText(QString::number(reshape.size->Height()));
    }
    OutputSettingsChange();
    // The edits went in as one change, which took the loaded record line in
    // though it moved only by the blocks above that took another height. It
    // holds the record in the new texts, unless it was a hand edit left as
    // it stood.
    if (!loadedLine)
        return;
    const int line = glyph::LineAfterEdits(*loadedLine, edits);
    const glyph::DotGrid::CellSet moved = glyph::MoveCells(m_history.Loaded()->cells, reshape.columns, reshape.rows);
    const auto character = glyph::BlockCodec(rewritten).Read(*m_output, line);
    if (!character || character->cells != moved)
        return;
    m_history.Loaded()->line = line;
    m_loadedBlocks->Rewritten(*m_history.Loaded(), moved);
    if (gridFollows)
        m_grid.SetCells(moved);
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

void TForm1::ImportFromFont()
{
    ImportDialog dialog(ReadWindow(), ReadOutputSettings(), m_grid.Cells(), this);
    connect(&dialog, &ImportDialog::CharacterImported, this,
        [this](const glyph::DotGrid::CellSet& cells) { m_grid.SetCells(cells); });
    connect(&dialog, &ImportDialog::BlocksImported, this, [this](const std::vector<std::string>& lines) {
        m_output->AppendLines(lines);
        Memo1->ShowEnd();
    });
    dialog.exec();
}

void TForm1::GroupBox5ContextMenu(QPoint globalPos)
{
    QMenu::exec(m_tools->menu, globalPos, nullptr, GroupBox5);
}

void TForm1::ApplyGridTool(glyph::DotGrid::CellSet (*tool)(const glyph::DotGrid::CellSet&, glyph::GridWindow))
{
    m_grid.SetCells(tool(m_grid.Cells(), ReadWindow()));
}

void TForm1::GridUndo()
{
    m_history.Undo();
}

void TForm1::GridRedo()
{
    m_history.Redo();
}

void TForm1::GridCopy()
{
    QGuiApplication::clipboard()->setText(
        FromUtf8(glyph::CopiedCharacter(m_grid.Cells(), ReadWindow(), ReadOutputSettings())));
}

void TForm1::GridCut()
{
    GridCopy();
    ApplyGridTool(glyph::ClearInside);
}

std::optional<glyph::PastedCharacter> TForm1::ClipboardCharacter(bool over)
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const glyph::PastedCharacter pasted = over
        ? glyph::OverlaidCharacter(text, m_grid.Cells(), ReadWindow(), ReadOutputSettings())
        : glyph::ReadPastedCharacter(text, m_grid.Cells(), ReadWindow(), ReadOutputSettings());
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
    // A record copied from a block of the output loads that block, so that
    // Ctrl+Return writes back where it came from.
    const int line
        = pasted->kind == glyph::PastedCharacter::Kind::Record ? m_output->FindAfter(pasted->record, -1) : -1;
    if (line < 0) {
        m_grid.SetCells(pasted->cells);
        return;
    }
    m_history.BeginStep();
    m_grid.SetCells(pasted->cells);
    m_history.SetLoaded(m_loadedBlocks->Track(line, pasted->cells));
    m_history.EndStep();
    MarkLoadedBlock();
}

void TForm1::GridOverlayPaste()
{
    if (const auto pasted = ClipboardCharacter(true))
        m_grid.SetCells(pasted->cells);
}
