/*
 * Asks the X server whether a clipboard manager is present, in two round trips: the selection's
 * name becomes an atom, then the atom's owner is looked up. A missing connection or reply counts
 * as no.
 */
#include "window/ClipboardManager.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// XCB replies are allocated with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

bool ClipboardManagerRunning()
{
    const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return false;
    xcb_connection_t* connection = x11->connection();
    // The selection a manager owns while it runs, by the freedesktop.org
    // clipboard manager convention; Qt hands the clipboard to its owner.
    constexpr std::string_view name = "CLIPBOARD_MANAGER";
    // The 0 lets the server create an unknown atom, so an absent manager normally shows as a
    // missing owner below.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}
