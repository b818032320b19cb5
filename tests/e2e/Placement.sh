#!/bin/bash
# Where the windows go under a real window manager: the main window wholly
# on the screen, its frame counted, and the overview (F2) beside it, or at
# least never over its grid. A 1920 × 1080 screen, and 1280 × 1024 at a
# pixel ratio of 2, where the two windows cannot both fit.
#
#   Placement.sh <path-to-pontmatrix>
#
# Needs Xvfb, openbox, xdotool and xwininfo / xprop (x11-utils).
set -euo pipefail

PROGRAM=$1
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...
wait_for() {
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < until)) || return 1
        sleep 0.2
    done
}

# frame WIN: the window's frame on the screen, "x y width height".
frame() {
    local x y w h extents
    read -r x y w h < <(timeout 10 xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(timeout 10 xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    [[ -n $extents ]] || return 1
    local left right top bottom
    read -r left right top bottom <<<"$extents"
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# overlap "x y w h" "x y w h": whether the two rectangles share a pixel.
overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

check_screen() {
    local width=$1 height=$2 ratio=$3
    exec {fd}>"$WORK/display"
    Xvfb -displayfd "$fd" -screen 0 "${width}x${height}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    local xvfb=$!
    PIDS+=("$xvfb")
    exec {fd}>&-
    wait_for 15 test -s "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$WORK/display")"
    openbox >"$WORK/openbox.log" 2>&1 &
    local wm=$!
    PIDS+=("$wm")
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"
    # It names itself before it has taken over the screen.
    sleep 1
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$ratio XDG_RUNTIME_DIR=$WORK "$PROGRAM" >"$WORK/app.log" 2>&1 &
    local app=$!
    PIDS+=("$app")
    local main=""
    shown() { main=$(xdotool search --onlyvisible --name '^Kestrano - ' 2>/dev/null | head -n 1) && [[ -n $main ]]; }
    wait_for 20 shown || fail "the program showed no window: $(cat "$WORK/app.log")"
    # The window manager frames it, then the program keeps the frame on
    # the screen: the place settles.
    sleep 2
    local main_frame
    main_frame=$(frame "$main") || fail "the main window has no frame"
    local mx my mw mh
    read -r mx my mw mh <<<"$main_frame"
    ((mx >= 0 && my >= 0 && mx + mw <= width && my + mh <= height)) \
        || fail "${width}x${height} at $ratio: the main window ($main_frame) is not wholly on the screen"

    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    xdotool key --window "$main" F2
    local overview=""
    overview_shown() {
        overview=$(xdotool search --onlyvisible --name '^Karakterek áttekintése$' 2>/dev/null | head -n 1) \
            && [[ -n $overview ]]
    }
    wait_for 10 overview_shown || fail "F2 showed no overview"
    sleep 1
    local overview_frame
    overview_frame=$(frame "$overview") || fail "the overview has no frame"
    # The grid is the main window's left 230 of its 560 pixels.
    local grid="$mx $my $(((230 * ratio) + (mw - 560 * ratio))) $mh"
    overlap "$overview_frame" "$grid" && fail "${width}x${height} at $ratio: the overview ($overview_frame) covers the grid"
    if [[ $4 == beside ]] && overlap "$overview_frame" "$main_frame"; then
        fail "${width}x${height} at $ratio: the overview ($overview_frame) covers the main window ($main_frame)"
    fi
    echo "ok: ${width}x${height} at $ratio: main $main_frame, overview $overview_frame"
    kill "$app" "$wm" "$xvfb" 2>/dev/null || true
    wait "$app" "$wm" "$xvfb" 2>/dev/null || true
    : >"$WORK/display"
}

check_screen 1920 1080 1 beside
check_screen 1280 1024 2 clear-of-grid
echo "PASS: the windows are placed on both screens"
