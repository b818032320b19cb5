#pragma once

// When a frame has reached the screen: Qt flushes a window's backing store
// right after painting it, in the same update, and an X server handles its
// requests in order, so once a round trip to the server returns after the
// paint, the pixels are on the server's screen. Offscreen there is no
// server, and the flush is the end.

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

inline void WaitForServer()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
