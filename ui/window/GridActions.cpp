/*
 * Builds the grid's editing actions with their texts and keys, then lists them in menu order with
 * separators between the groups. The actions and separators are children of box, which deletes
 * them with itself, so the pointers kept here must not be used after box is gone.
 */
#include "window/GridActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

// The text is read as UTF-8 because the labels hold accented Hungarian letters. An empty key list
// is allowed, as for clearOutside, which then has no shortcut.
QAction* MakeAction(QWidget& box, const char* text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(QString::fromUtf8(text), &box);
    action->setShortcuts(keys);
    // The keys draw only while the grid has the focus; elsewhere Ctrl+Z,
    // Ctrl+C and the rest belong to the text boxes.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Being the action's parent is not enough: a shortcut with a widget context works only on a
    // widget the action was added to.
    box.addAction(action);
    return action;
}

// Not added to box, since a separator has no keys to listen for; it is only placed in the menu
// list.
QAction* Separator(QWidget& box)
{
    auto* separator = new QAction(&box);
    separator->setSeparator(true);
    return separator;
}

} // namespace

GridActions::GridActions(QWidget& box)
    : undo(MakeAction(box, "Visszavonás", {QKeySequence(Qt::CTRL | Qt::Key_Z)}))
    , redo(
          MakeAction(box, "Újra", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}))
    , shift{MakeAction(box, "Eltolás balra", {QKeySequence(Qt::SHIFT | Qt::Key_Left)}),
          MakeAction(box, "Eltolás jobbra", {QKeySequence(Qt::SHIFT | Qt::Key_Right)}),
          MakeAction(box, "Eltolás felfelé", {QKeySequence(Qt::SHIFT | Qt::Key_Up)}),
          MakeAction(box, "Eltolás lefelé", {QKeySequence(Qt::SHIFT | Qt::Key_Down)})}
    , roll{MakeAction(box, "Körbeléptetés balra", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left)}),
          MakeAction(box, "Körbeléptetés jobbra", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)}),
          MakeAction(box, "Körbeléptetés felfelé", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)}),
          MakeAction(box, "Körbeléptetés lefelé", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)})}
    , mirrorLeftRight(MakeAction(box, "Tükrözés vízszintesen", {QKeySequence(Qt::Key_H)}))
    , mirrorTopBottom(MakeAction(box, "Tükrözés függőlegesen", {QKeySequence(Qt::Key_V)}))
    , invert(MakeAction(box, "Invertálás", {QKeySequence(Qt::Key_I)}))
    , rotateClockwise(MakeAction(box, "Forgatás jobbra (90°)", {QKeySequence(Qt::Key_R)}))
    , rotateAnticlockwise(MakeAction(box, "Forgatás balra (90°)", {QKeySequence(Qt::SHIFT | Qt::Key_R)}))
    , clearOutside(MakeAction(box, "Rejtett pontok törlése", {}))
    , copy(MakeAction(box, "Másolás", {QKeySequence(Qt::CTRL | Qt::Key_C)}))
    , cut(MakeAction(box, "Kivágás", {QKeySequence(Qt::CTRL | Qt::Key_X)}))
    , paste(MakeAction(box, "Beillesztés", {QKeySequence(Qt::CTRL | Qt::Key_V)}))
    , overlayPaste(MakeAction(box, "Beillesztés rárajzolva", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}))
{
    // No text box takes Ctrl+Shift+V, and a name typed for an accented
    // letter is the likeliest place of the focus when its accent goes on.
    overlayPaste->setShortcutContext(Qt::WindowShortcut);
    // Each gap needs a separator of its own, because a widget holds the same action only once.
    menu = {undo, redo, Separator(box), shift[0], shift[1], shift[2], shift[3], Separator(box), roll[0], roll[1],
        roll[2], roll[3], Separator(box), mirrorLeftRight, mirrorTopBottom, invert, rotateClockwise,
        rotateAnticlockwise, clearOutside, Separator(box), copy, cut, paste, overlayPaste};
}
