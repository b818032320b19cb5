/*
 * Creates the form's fields, buttons and group boxes at fixed pixel positions, makes its actions
 * and connects their signals to the form's slots. The constructor calls these steps in a set
 * order: BuildControls first, because the output lines, the cell view and the grid tools are made
 * over Memo1 and GroupBox5, then BuildOutputActions ahead of ConnectHandlers and ConnectGridTools,
 * which read the action pointers it fills. A grid tool takes the session's cells and the window
 * read from the spin fields, and puts the changed set back into the grid. The history reports back
 * through a subscription that switches undo and redo on and off.
 */
#include "window/Unit1.h"

#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/MemoBox.h"
#include "controls/SpinField.h"
#include "controls/StarLabel.h"
#include "window/MessageBoxes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

// The controls of the window, where they stand and what they are called,
// and what each of their events is wired to.

namespace {

// Gives back the control in its own type, so that one expression makes it, places it and stores it
// in its member. The position counts from the parent's top left corner, so a control in a group
// box moves with the box.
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

} // namespace

// The numbers fit the fixed client area of 560 × 337: the right-hand boxes end at 224 + 329 = 296
// + 257 = 553, and the bottom row at 280 + 49 = 307 + 22 = 329. A control that grows must take its
// room from a neighbour, as no layout moves the others.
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

    // Object names are what findChild and style sheets look a control up by, so each one repeats
    // its member's name.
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
    // These names hold accented letters and dashes, so they are read as UTF-8; the object names
    // above are plain ASCII, for which Latin-1 is enough.
    for (const auto& [control, name] : accessibleNames)
        control->setAccessibleName(QString::fromUtf8(name));
}

void TForm1::SetTabOrder()
{
    QWidget* const order[]
        = {SpinEdit1, SpinEdit2, Button1, Button2, Edit2, Edit3, Edit4, Memo1, GroupBox5, Edit1, Button3, Button4};
    // Each call links one control to the one before it, so the loop starts at the second: twelve
    // controls take eleven calls, made from first to last so that the links join into one chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Needs the cell view and the output actions to exist already, since connect takes their pointers
// as they are now.
void TForm1::ConnectHandlers()
{
    connect(SpinEdit1, &SpinField::Change, this, &TForm1::SpinEdit1Change);
    // Both sides share one handler, which reads width and height together through ReadWindow.
    connect(SpinEdit2, &SpinField::Change, this, &TForm1::SpinEdit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(GroupBox5, &GroupBox::DblClick, this, &TForm1::GroupBox5DblClick);
    connect(m_cellView, &CellView::CellClicked, this, &TForm1::JvLED1Click);
    connect(m_cellView, &CellView::CellPainted, this, &TForm1::JvLED1Paint);
    // The start and the finish of a stroke bracket its cell changes in the history, so both
    // connections are needed together.
    connect(m_cellView, &CellView::StrokeStarted, this, [this] { m_session->History().BeginStep(); });
    connect(m_cellView, &CellView::StrokeFinished, this, [this] { m_session->History().EndStep(); });
    connect(m_cellView, &CellView::ContextMenuRequested, this, &TForm1::GroupBox5ContextMenu);
    connect(ShowOverviewAction, &QAction::triggered, this, &TForm1::ShowOverview);
    connect(UpdateBlockAction, &QAction::triggered, this, &TForm1::UpdateLoadedBlock);
    connect(RewriteBlocksAction, &QAction::triggered, this, &TForm1::RewriteAllBlocks);
    connect(ExportFontAction, &QAction::triggered, this, &TForm1::ShowExport);
    connect(ImportFontAction, &QAction::triggered, this, &TForm1::ImportFromFont);
    // Edit1 is left out although ReadOutputSettings reads it too: a name being typed does not
    // rebuild the font model, and is read when a block is written. textChanged also comes when
    // code sets the text, so the windows that are open follow that as well.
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
        // The direction's enum value is the index into both arrays, so their order must stay that
        // of glyph::Direction.
        const auto at = static_cast<std::size_t>(direction);
        // The direction is captured by value, as the loop is long over when the action fires; the
        // cells and the window are read only then.
        connect(tools.shift[at], &QAction::triggered, this, [this, direction] {
            m_session->Grid().SetCells(glyph::ShiftCells(m_session->Grid().Cells(), ReadWindow(), direction));
        });
        connect(tools.roll[at], &QAction::triggered, this, [this, direction] {
            m_session->Grid().SetCells(glyph::RollCells(m_session->Grid().Cells(), ReadWindow(), direction));
        });
    }
    const std::pair<QAction*, glyph::DotGrid::CellSet (*)(const glyph::DotGrid::CellSet&, glyph::GridWindow)>
        transforms[] = {
            {tools.mirrorLeftRight, glyph::MirrorLeftRight},
            {tools.mirrorTopBottom, glyph::MirrorTopBottom},
            {tools.invert, glyph::InvertCells},
            {tools.clearOutside, glyph::ClearOutside},
        };
    for (const auto& transform : transforms) {
        // Copied out of the local table, which is gone by the time the lambda runs.
        const auto tool = transform.second;
        connect(transform.first, &QAction::triggered, this, [this, tool] { ApplyGridTool(tool); });
    }
    // A quarter turn of a matrix that is not square would not fit it; the
    // key says so rather than doing nothing unexplained.
    for (const auto& [action, tool] : {std::pair{tools.rotateClockwise, &glyph::RotateClockwise},
             std::pair{tools.rotateAnticlockwise, &glyph::RotateAnticlockwise}}) {
        connect(action, &QAction::triggered, this, [this, tool = tool] {
            const glyph::GridWindow window = ReadWindow();
            // At 8 × 8 the tool runs; at 5 × 7 the grid stays as it is and the message names 5 ×
            // 7, columns first.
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
    // The form owns the separator, because the menu is only a list of actions, handed to
    // QMenu::exec each time it opens.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // What works on the loaded character, and where characters come from.
    m_tools->menu << separator << UpdateBlockAction << ShowOverviewAction << ImportFontAction;
    m_historyChanges = m_session->History().Subscribe([this] { EnableGridTools(); });
    // Sets the state the two actions start with, rather than waiting for the first change of the
    // history.
    EnableGridTools();
}

// A disabled action ignores its shortcut as well as its menu entry, so neither reaches GridUndo or
// GridRedo while there is no step to take.
void TForm1::EnableGridTools()
{
    m_tools->undo->setEnabled(m_session->History().CanUndo());
    m_tools->redo->setEnabled(m_session->History().CanRedo());
}

// Runs after BuildControls, since it gives Memo1 its menu.
void TForm1::BuildOutputActions()
{
    ShowOverviewAction = new QAction(QStringLiteral("Karakterek áttekintése"), this);
    ShowOverviewAction->setShortcut(Qt::Key_F2);
    UpdateBlockAction = new QAction(QStringLiteral("A betöltött blokk frissítése a rácsból"), this);
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    UpdateBlockAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    RewriteBlocksAction = new QAction(QStringLiteral("Minden blokk átírása…"), this);
    ExportFontAction = new QAction(QStringLiteral("Másolás mint…"), this);
    ImportFontAction = new QAction(QStringLiteral("Importálás betűkészletből…"), this);
    ImportFontAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction* action : {ShowOverviewAction, UpdateBlockAction, RewriteBlocksAction, ImportFontAction})
        action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action is added to a widget. The other two have no key and
    // are reached through menus or, for the export, the overview's signal.
    addActions({ShowOverviewAction, UpdateBlockAction, ImportFontAction});
    Memo1->SetMenuActions({UpdateBlockAction, RewriteBlocksAction, ShowOverviewAction, ExportFontAction});
}
