#!/usr/bin/env bash
# Drives the real program in a private Xvfb the way a user would: mouse
# clicks, keystrokes, the clipboard and the pixels on the screen.
#
#   EndToEnd.sh <path-to-pontmatrix> <path-to-letter-A-golden-file>
#
# Needs Xvfb, xdotool, xclip, xprop and ImageMagick (import, convert).
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <path-to-pontmatrix> <path-to-letter-A-golden-file>" >&2
    exit 2
fi
PROGRAM=$1
GOLDEN=$2
[[ -x $PROGRAM ]] || { echo "FAIL: program '$PROGRAM' is not an executable file" >&2; exit 1; }
[[ -r $GOLDEN ]] || { echo "FAIL: golden file '$GOLDEN' is not readable" >&2; exit 1; }
for tool in Xvfb setxkbmap xdotool xclip xprop import convert timeout cmp; do
    command -v "$tool" >/dev/null || { echo "FAIL: '$tool' is not installed" >&2; exit 1; }
done

TITLE='Kestrano - Morvale (H) v0.7'
TITLE_RE='^Kestrano - Morvale \(H\) v0\.7$'
# Where the program places itself on a 1920 × 1080 screen; without a window
# manager nothing moves it, so client coordinates map 1:1 onto the screen.
WIN_X=288
WIN_Y=478
WIN_W=560
WIN_H=337

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pontmatrix-e2e.XXXXXX")
XVFB_PID=
APP_PID=

stop_process() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local rc=$?
    stop_process "$APP_PID"
    stop_process "$XVFB_PID"
    if [[ $rc -ne 0 && -s $WORK/app.log ]]; then
        echo "--- program output ---" >&2
        cat "$WORK/app.log" >&2
    fi
    [[ -n ${KEEP_WORK:-} ]] && cp -r "$WORK" /tmp/e2e-work
    rm -rf "$WORK"
    exit "$rc"
}
trap cleanup EXIT
trap 'echo "FAIL: interrupted by SIGINT" >&2; exit 130' INT
trap 'echo "FAIL: terminated by SIGTERM" >&2; exit 143' TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "ok: $*"
}

# Every X client call gets a guard so a wedged server fails the run instead
# of stalling it.
x() {
    timeout 10 "$@"
}

# wait_for SECONDS COMMAND...: re-runs COMMAND until it succeeds; false when
# the time runs out.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while ! "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# click CLIENT_X CLIENT_Y: one left click at a point of the main window.
# mousemove --sync waits for the pointer to move, which it never does when
# it stands there already.
click() {
    local to_x=$((WIN_X + $1)) to_y=$((WIN_Y + $2))
    eval "$(x xdotool getmouselocation --shell)"
    if [[ $X -ne $to_x || $Y -ne $to_y ]]; then
        x xdotool mousemove --sync "$to_x" "$to_y"
    fi
    x xdotool click 1
    sleep 0.2
}

# Buttons are 75 × 22; click their middles.
press_button() {
    case $1 in
        KESZ) click $((8 + 37)) $((283 + 11)) ;;
        TORLES) click $((8 + 37)) $((307 + 11)) ;;
        ELOZO) click $((88 + 37)) $((283 + 11)) ;;
        KOVETKEZO) click $((88 + 37)) $((307 + 11)) ;;
        *) fail "unknown button $1" ;;
    esac
}

click_output_box() { click $((224 + 8 + 156)) $((16 + 200)); }
click_name_box() { click $((168 + 8 + 52)) $((280 + 16 + 10)); }

# Top-left of the lamp square of cell (row, column), both 1-based.
lamp_x() { echo $((16 + 16 * ($2 - 1))); }
lamp_y() { echo $((72 + 16 * ($1 - 1))); }

click_lamp() {
    click $(($(lamp_x "$1" "$2") + 8)) $(($(lamp_y "$1" "$2") + 8))
}

# escape_closes TITLE_RE WHAT: Escape closes the window of that title.
escape_closes() {
    x xdotool key Escape
    wait_for 5 bash -c "! xdotool search --onlyvisible --name '$1' >/dev/null 2>&1" || fail "Escape did not close $2"
}

visible_title_windows() {
    # xdotool exits non-zero when nothing matches; an empty list is an answer.
    { x xdotool search --onlyvisible --name "$TITLE_RE" 2>/dev/null || true; } | wc -l
}

visible_count_is() { [[ $(visible_title_windows) -eq $1 ]]; }

# copy_output FILE: the whole output box through the clipboard, as a user
# would copy it. The clipboard is seeded with a marker first so a copy that
# never happened (or has not landed yet) cannot pass for the real text.
MARKER='pontmatrix-e2e: clipboard not yet written'
clipboard_changed() {
    x xclip -o -selection clipboard >"$WORK/clip.new" 2>/dev/null || return 1
    [[ $(<"$WORK/clip.new") != "$MARKER" ]]
}
copy_output() {
    printf '%s' "$MARKER" | x xclip -i -selection clipboard
    click_output_box
    x xdotool key ctrl+a ctrl+c
    wait_for 5 clipboard_changed || fail "Ctrl+C in the output box did not put anything on the clipboard"
    mv "$WORK/clip.new" "$1"
}

# expect_same_bytes EXPECTED ACTUAL WHAT
expect_same_bytes() {
    if ! cmp -s "$1" "$2"; then
        echo "--- expected ($3) ---" >&2
        od -c "$1" >&2
        echo "--- actual ---" >&2
        od -c "$2" >&2
        fail "$3: the copied output differs from the expected bytes"
    fi
}

LETTER_A=(01110 10001 10001 11111 10001 10001 10001)
ALL_DARK=(00000 00000 00000 00000 00000 00000 00000)

# lamps_match ROW...: takes a screenshot and compares the body pixel of every
# shown lamp with the pattern; the differences land in $WORK/lamp-diff.
lamps_match() {
    local rows=("$@") fmt="" r c
    for r in 1 2 3 4 5 6 7; do
        for c in 1 2 3 4 5; do
            local px=$((WIN_X + $(lamp_x $r $c) + 10)) py=$((WIN_Y + $(lamp_y $r $c) + 10))
            fmt+="$r $c %[fx:int(255*p{$px,$py}.r+0.5)],%[fx:int(255*p{$px,$py}.g+0.5)],%[fx:int(255*p{$px,$py}.b+0.5)]\n"
        done
    done
    x import -window root "$WORK/shot.png" || return 1
    x convert "$WORK/shot.png" -format "$fmt" info: >"$WORK/lamps.txt" || return 1
    : >"$WORK/lamp-diff"
    local seen=0 rgb want
    while read -r r c rgb; do
        seen=$((seen + 1))
        if [[ ${rows[r - 1]:c-1:1} == 1 ]]; then want=0,255,0; else want=0,0,0; fi
        [[ $rgb == "$want" ]] || echo "  lamp row $r column $c: body is ($rgb), expected ($want)" >>"$WORK/lamp-diff"
    done <"$WORK/lamps.txt"
    [[ $seen -eq 35 ]] || { echo "  read $seen lamp pixels instead of 35" >>"$WORK/lamp-diff"; return 1; }
    [[ ! -s $WORK/lamp-diff ]]
}

# expect_lamps WHAT ROW...: the screen settles into the pattern or the run fails.
expect_lamps() {
    local what=$1
    shift
    if ! wait_for 5 lamps_match "$@"; then
        cat "$WORK/lamp-diff" >&2
        fail "$what"
    fi
    pass "$what"
}

# --- Without a display ---------------------------------------------------------

# One clear line and status 1, not the toolkit's abort.
for display in none ":$((RANDOM % 1000 + 5000))"; do
    status=0
    if [[ $display == none ]]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || status=$?
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$PROGRAM" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || status=$?
    fi
    [[ $status -eq 1 ]] || fail "with display '$display' the program exited with $status, not 1"
    [[ $(wc -l <"$WORK/nodisplay.err") -eq 1 && ! -s $WORK/nodisplay.out ]] \
        || fail "with display '$display' the program did not say one line: $(cat "$WORK/nodisplay.err")"
done
pass "without a display the program says so in one line and exits with 1"

# --- A private X server and the program --------------------------------------

exec {DISPLAY_FD}>"$WORK/display"
# -noreset: the server would otherwise go back to its own keyboard layout
# as soon as setxkbmap, then its only client, leaves.
Xvfb -displayfd "$DISPLAY_FD" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec {DISPLAY_FD}>&-
display_known() { [[ $(wc -l <"$WORK/display") -ge 1 ]]; }
if ! wait_for 15 display_known; then
    cat "$WORK/xvfb.log" >&2
    fail "Xvfb did not report a display number"
fi
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pass "Xvfb runs on display $DISPLAY"

# The Hungarian layout, as the program's users have it: "Á" is a key of its
# own there. A letter missing from the layout makes xdotool bind a spare key
# for the moment of the press, and a program that reads the layout again
# after it has been put back sees no letter at all.
x setxkbmap hu
[[ $(x setxkbmap -query) =~ layout:\ +hu ]] || fail "the X server did not take the Hungarian keyboard layout"
pass "the keyboard layout is Hungarian"

# The program takes no arguments and the toolkit acts on none: had it taken
# these, the layout would be mirrored, or no window would show at all.
"$PROGRAM" -reverse -platform offscreen -style windows --anything >"$WORK/app.log" 2>&1 &
APP_PID=$!
app_window_shown() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the program exited before showing its window"
    WIN=$(x xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -n 1) && [[ -n $WIN ]]
}
wait_for 20 app_window_shown || fail "the program showed no window"
pass "the program shows its window"

# --- 1. The window -----------------------------------------------------------

name=$(x xdotool getwindowname "$WIN")
[[ $name == "$TITLE" ]] || fail "window name is '$name', expected '$TITLE'"
pass "window name is '$TITLE'"

eval "$(x xdotool getwindowgeometry --shell "$WIN")"
[[ "$WIDTH"x"$HEIGHT" == "$WIN_W"x"$WIN_H" ]] || fail "window size is ${WIDTH}x$HEIGHT, expected ${WIN_W}x$WIN_H"
[[ "$X,$Y" == "$WIN_X,$WIN_Y" ]] || fail "window position is $X,$Y, expected $WIN_X,$WIN_Y"
pass "window is ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y"

icon=$(x xprop -id "$WIN" _NET_WM_ICON)
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "the window has no icon: $(head -c 200 <<<"$icon")"
pass "the window has an icon"

hints=$(x xprop -id "$WIN" WM_NORMAL_HINTS)
if ! grep -Eq "minimum size: $WIN_W by $WIN_H\$" <<<"$hints" ||
    ! grep -Eq "maximum size: $WIN_W by $WIN_H\$" <<<"$hints"; then
    fail "WM_NORMAL_HINTS do not pin the size to $WIN_W by $WIN_H:"$'\n'"$hints"
fi
pass "window cannot be resized (minimum = maximum = $WIN_W by $WIN_H)"

expect_lamps "all 35 lamps start dark" "${ALL_DARK[@]}"

# --- 2. KÉSZ on an empty grid ------------------------------------------------

press_button KESZ
copy_output "$WORK/empty-block.txt"
{
    printf ';CHAR []\r\n'
    printf ';EC:%s\r\n' "$(printf 'A%.0s' $(seq 36))"
    for _ in 1 2 3 4 5 6 7; do printf "RETLW B'00000'\r\n"; done
} >"$WORK/empty-expected.txt"
expect_same_bytes "$WORK/empty-expected.txt" "$WORK/empty-block.txt" "KÉSZ on an empty grid"
pass "KÉSZ on an empty grid writes the blank block with CR LF line ends"

# --- 3. ELÔZÔ with no earlier record: a modal message ------------------------

press_button ELOZO
wait_for 5 visible_count_is 2 || fail "ELÔZÔ showed no message window (visible windows titled '$TITLE': $(visible_title_windows))"
pass "ELÔZÔ with no earlier record shows a message window titled '$TITLE'"

# While the message is up the main window must not take clicks.
click_lamp 1 1
x xdotool key Return
wait_for 5 visible_count_is 1 || fail "Enter did not close the message window"
pass "Enter closes the message window"
expect_lamps "a lamp click while the message was open did nothing" "${ALL_DARK[@]}"

# --- 4. The user's whole path: draw A, write it, clear, load it back ---------

click_output_box
x xdotool key ctrl+a Delete
sleep 0.2

for r in 1 2 3 4 5 6 7; do
    for c in 1 2 3 4 5; do
        if [[ ${LETTER_A[r - 1]:c-1:1} == 1 ]]; then click_lamp "$r" "$c"; fi
    done
done
expect_lamps "clicking the lamps draws the letter A" "${LETTER_A[@]}"

click_name_box
x xdotool type --delay 50 A
sleep 0.2

press_button KESZ
copy_output "$WORK/letter-A.txt"
expect_same_bytes "$GOLDEN" "$WORK/letter-A.txt" "letter A"
pass "KÉSZ writes the letter-A block byte for byte as in $(basename "$GOLDEN")"

press_button TORLES
expect_lamps "TÖRLÉS darkens all 35 lamps" "${ALL_DARK[@]}"

press_button KOVETKEZO
expect_lamps "KÖVETKEZÔ loads the letter A back into the lamps" "${LETTER_A[@]}"
[[ $(visible_title_windows) -eq 1 ]] || fail "KÖVETKEZÔ loaded the record but also showed a message window"

# --- 5. Drawing from the keyboard, a tool and its undo ----------------------

# The grid is the tab stop after the output box.
focus_grid() {
    click_output_box
    x xdotool key Tab
    sleep 0.2
}

click_output_box
x xdotool key ctrl+a Delete
press_button TORLES
expect_lamps "TÖRLÉS darkens the lamps again" "${ALL_DARK[@]}"

focus_grid
# The cursor stands where the last click put it; the arrows stop at the
# window's edges, so these bring it to the top left.
keys=(Up Up Up Up Up Up Left Left Left Left)
for r in 1 2 3 4 5 6 7; do
    for c in 1 2 3 4 5; do
        if [[ ${LETTER_A[r - 1]:c-1:1} == 1 ]]; then keys+=(space); fi
        keys+=(Right)
    done
    keys+=(Left Left Left Left Down)
done
x xdotool key --delay 20 "${keys[@]}"
expect_lamps "the keyboard alone draws the letter A" "${LETTER_A[@]}"

x xdotool key shift+Down
SHIFTED=(00000 01110 10001 10001 11111 10001 10001)
expect_lamps "Shift+Down moves the letter one dot down" "${SHIFTED[@]}"
x xdotool key ctrl+z
expect_lamps "Ctrl+Z in the grid takes the move back" "${LETTER_A[@]}"

press_button KESZ
copy_output "$WORK/keyboard-A.txt"
expect_same_bytes "$GOLDEN" "$WORK/keyboard-A.txt" "letter A drawn from the keyboard"
pass "the letter drawn from the keyboard writes the worked example"

# --- 6. Copy a character, clear, paste ---------------------------------------

focus_grid
printf '%s' "$MARKER" | x xclip -i -selection clipboard
x xdotool key ctrl+c
wait_for 5 clipboard_changed || fail "Ctrl+C in the grid put nothing on the clipboard"
head -n 1 "$WORK/clip.new" | grep -q '^\.###\.' || fail "the copied character does not start with .###."
press_button TORLES
expect_lamps "TÖRLÉS clears the copied letter" "${ALL_DARK[@]}"
focus_grid
x xdotool key ctrl+v
expect_lamps "Ctrl+V in the grid brings the copied letter back" "${LETTER_A[@]}"

# --- 7. The output as a font -------------------------------------------------

# write_block NAME: names the grid's character and writes it.
write_block() {
    click_name_box
    x xdotool key ctrl+a
    x xdotool type --delay 50 "$1"
    press_button KESZ
}

click_output_box
x xdotool key ctrl+a Delete
press_button TORLES
printf '.###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n' | x xclip -i -selection clipboard
focus_grid
x xdotool key ctrl+v
expect_lamps "a pasted picture draws the letter A" "${LETTER_A[@]}"
write_block A
press_button TORLES
click_lamp 1 1
write_block B
press_button TORLES
click_lamp 2 2
write_block C

click_name_box
x xdotool key F2
OVERVIEW_TITLE_RE='^Karakterek áttekintése$'
overview_shown() {
    OVERVIEW=$(x xdotool search --onlyvisible --name "$OVERVIEW_TITLE_RE" 2>/dev/null | head -n 1) && [[ -n $OVERVIEW ]]
}
wait_for 10 overview_shown || fail "F2 showed no overview window"
pass "F2 shows the overview window"

# The characters' pictures are the only pixels of their grey (64, 64, 64),
# which runs unbroken along each picture's top edge: the second run along
# the topmost grey row is the second character.
picture_centres() {
    x import -window "$OVERVIEW" "$WORK/overview.png" || return 1
    x convert "$WORK/overview.png" -fill black +opaque '#404040' -fill white -opaque '#404040' \
        txt:- | awk -F'[,: ]+' '/#FFFFFF/ { print $1, $2 }' >"$WORK/grey.txt"
    [[ -s $WORK/grey.txt ]] || return 1
    local row
    row=$(sort -n -k2 "$WORK/grey.txt" | head -n 1 | awk '{ print $2 }')
    awk -v row="$row" '$2 == row { print $1 }' "$WORK/grey.txt" | sort -n |
        awk 'NR == 1 || $1 > last + 1 { if (NR > 1) print start, last; start = $1 } { last = $1 } END { print start, last }' \
        | awk -v row="$row" '{ print int(($1 + $2) / 2), row + 12 }' >"$WORK/centres.txt"
    [[ $(wc -l <"$WORK/centres.txt") -eq 3 ]]
}
wait_for 10 picture_centres || fail "the overview does not show three characters: $(cat "$WORK/centres.txt" 2>/dev/null)"
pass "the overview shows the three characters"
read -r second_x second_y < <(sed -n 2p "$WORK/centres.txt")
x xdotool mousemove --window "$OVERVIEW" --sync "$second_x" "$second_y" click --repeat 2 --delay 80 1
expect_lamps "a double-click in the overview loads the second character" \
    10000 00000 00000 00000 00000 00000 00000

click_lamp 3 3
x xdotool key ctrl+Return
sleep 0.3
copy_output "$WORK/updated.txt"
tr -d '\r' <"$WORK/updated.txt" >"$WORK/updated.lf"
[[ $(wc -l <"$WORK/updated.lf") -eq 27 ]] || fail "after Ctrl+Return the output has $(wc -l <"$WORK/updated.lf") lines, not 27"
[[ $(sed -n 10p "$WORK/updated.lf") == ';CHAR [B]' ]] || fail "the second block lost its header"
[[ $(sed -n 14p "$WORK/updated.lf") == "RETLW B'00100'" ]] || fail "the second block does not show the new dot: $(sed -n 14p "$WORK/updated.lf")"
[[ $(sed -n 21p "$WORK/updated.lf") == "RETLW B'00000'" ]] || fail "the third block changed"
pass "Ctrl+Return rewrites the loaded block in place, and only it"

# "Á" from "A": an accent on the clipboard, A double-clicked in the
# overview, Ctrl+Shift+V, the name typed over, "KÉSZ".
printf '....#\n' | x xclip -i -selection clipboard
read -r first_x first_y < <(sed -n 1p "$WORK/centres.txt")
x xdotool mousemove --window "$OVERVIEW" --sync "$first_x" "$first_y" click --repeat 2 --delay 80 1
expect_lamps "a double-click in the overview loads the A" "${LETTER_A[@]}"
sleep 0.3
x xdotool key ctrl+shift+v
expect_lamps "Ctrl+Shift+V puts the accent over the A" 01111 10001 10001 11111 10001 10001 10001
# A keysym alone is read as its small letter unless Shift is held.
x xdotool key shift+Aacute
press_button KESZ
copy_output "$WORK/accented.txt"
tr -d '\r' <"$WORK/accented.txt" >"$WORK/accented.lf"
[[ $(sed -n 28p "$WORK/accented.lf") == ';CHAR [Á]' ]] || fail "the new block is not named Á: $(sed -n 28p "$WORK/accented.lf")"
[[ $(sed -n 29p "$WORK/accented.lf") == ';EC:HIAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA' ]] \
    || fail "the Á block does not hold the A with its accent: $(sed -n 29p "$WORK/accented.lf")"
[[ $(sed -n 2p "$WORK/accented.lf") == ';EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA' ]] || fail "the A itself changed"
pass "Á is made from A with a double-click, Ctrl+Shift+V, its name and KÉSZ"

# Every block rewritten for C, from the output box's context menu: its last
# entry but two.
click $((224 + 8 + 156)) $((16 + 200))
x xdotool click 3
sleep 0.5
# With no entry chosen yet, Up goes to the last one.
x xdotool key Up Up Up Return
REWRITE_TITLE_RE='^Minden blokk átírása$'
rewrite_shown() { x xdotool search --onlyvisible --name "$REWRITE_TITLE_RE" >/dev/null 2>&1; }
wait_for 10 rewrite_shown || fail "the context menu showed no rewrite dialog"
x xdotool key ctrl+a
x xdotool type --delay 50 '//'
x xdotool key Tab ctrl+a
x xdotool type --delay 50 '0b'
x xdotool key Tab ctrl+a
x xdotool type --delay 50 ','
x xdotool key Return
sleep 0.5
copy_output "$WORK/c.txt"
{
    printf '//CHAR [A]\r\n//EC:HAAIIAIIAPIAIIAIIAIIAAAAAAAAAAAAAAAA\r\n'
    for row in "${LETTER_A[@]}"; do printf '0b%s,\r\n' "$row"; done
} >"$WORK/c-expected.txt"
head -c "$(stat -c %s "$WORK/c-expected.txt")" "$WORK/c.txt" >"$WORK/c-head.txt"
expect_same_bytes "$WORK/c-expected.txt" "$WORK/c-head.txt" "the letter A rewritten for C"
pass "every block is rewritten for C"

# --- 8. Importing the digits from the X11 5 × 7 font -------------------------

click_output_box
x xdotool key ctrl+a Delete
press_button TORLES
click_name_box
x xdotool key ctrl+i
IMPORT_TITLE_RE='^Karakterek importálása betűkészletből$'
import_shown() { x xdotool search --onlyvisible --name "$IMPORT_TITLE_RE" >/dev/null 2>&1; }
wait_for 10 import_shown || fail "Ctrl+I showed no import dialog"
pass "Ctrl+I shows the import dialog"
# Alt+F: the file field, Alt+S: the characters to append.
x xdotool key alt+f ctrl+a
x xdotool type --delay 20 /usr/share/fonts/X11/misc/5x7.pcf.gz
x xdotool key Return
sleep 0.5
x xdotool key alt+s
x xdotool type --delay 50 0123456789
x xdotool key Return
sleep 0.5
escape_closes "$IMPORT_TITLE_RE" "the import dialog"
copy_output "$WORK/digits.txt"
tr -d '\r' <"$WORK/digits.txt" >"$WORK/digits.lf"
# Written with the texts the output was last rewritten with.
[[ $(grep -c '^//CHAR \[[0-9]\]$' "$WORK/digits.lf") -eq 10 ]] \
    || fail "the import did not write ten named blocks: $(head -n 3 "$WORK/digits.lf")"
[[ $(wc -l <"$WORK/digits.lf") -eq 90 ]] || fail "the import wrote $(wc -l <"$WORK/digits.lf") lines, not 90"
pass "importing 0123456789 from the 5 × 7 font appends ten named blocks"

# Walking them loads ten different characters: the lamps differ each time.
# Back to the first record: ELÔZÔ until it says there is none before.
for _ in $(seq 12); do
    press_button ELOZO
    if wait_for 1 visible_count_is 2; then
        x xdotool key Return
        wait_for 5 visible_count_is 1 || fail "the message did not close"
        break
    fi
done
: >"$WORK/patterns"
lamp_pattern() {
    local fmt="" r c
    for r in 1 2 3 4 5 6 7; do
        for c in 1 2 3 4 5; do
            fmt+="%[fx:p{$((WIN_X + $(lamp_x $r $c) + 10)),$((WIN_Y + $(lamp_y $r $c) + 10))}.g>0.5?1:0]"
        done
    done
    x import -window root "$WORK/walk.png" && x convert "$WORK/walk.png" -format "$fmt" info:
}
lamp_pattern >>"$WORK/patterns"
echo >>"$WORK/patterns"
for digit in 1 2 3 4 5 6 7 8 9; do
    press_button KOVETKEZO
    sleep 0.3
    lamp_pattern >>"$WORK/patterns"
    echo >>"$WORK/patterns"
done
[[ $(sort -u "$WORK/patterns" | grep -c .) -eq 10 ]] \
    || fail "walking the ten blocks did not load ten different characters: $(sort "$WORK/patterns" | uniq -c)"
pass "walking the imported blocks with KÖVETKEZÔ loads ten different characters"

# --- 9. An existing table brought in -------------------------------------------

# F, L, 7, J, R as a small graphic display keeps them: a byte a column, the
# top dot in bit 0. Pasted into the table source of the import dialog, the
# guess shown is taken, the first code set to A, the blocks appended.
printf 'const uint8_t letters[] = {\n  0x7F, 0x09, 0x09, 0x09, 0x01,\n  0x7F, 0x40, 0x40, 0x40, 0x40,\n  0x01, 0x71, 0x09, 0x05, 0x03,\n  0x20, 0x40, 0x41, 0x3F, 0x01,\n  0x7F, 0x09, 0x19, 0x29, 0x46,\n};\n' \
    | x xclip -i -selection clipboard
click_name_box
x xdotool key ctrl+i
wait_for 10 import_shown || fail "Ctrl+I showed no import dialog"
x xdotool key alt+z
TABLE_TITLE_RE='^Táblázat \(szöveg\) importálása$'
table_shown() { x xdotool search --onlyvisible --name "$TABLE_TITLE_RE" >/dev/null 2>&1; }
wait_for 10 table_shown || fail "Alt+Z showed no table source"
x xdotool key ctrl+v
sleep 0.5
x xdotool key alt+k ctrl+a
x xdotool type --delay 50 0x41
x xdotool key alt+h
sleep 0.5
escape_closes "$TABLE_TITLE_RE" "the table source"
escape_closes "$IMPORT_TITLE_RE" "the import dialog"
copy_output "$WORK/table.txt"
tr -d '\r' <"$WORK/table.txt" >"$WORK/table.lf"
[[ $(grep -c '^//CHAR \[[A-E]\]$' "$WORK/table.lf") -eq 5 ]] \
    || fail "the table did not come in as five blocks named A to E: $(tail -n 12 "$WORK/table.lf")"
pass "a column table of five characters comes in as five blocks"
: >"$WORK/table-walk"
for letter in A B C D E; do
    press_button KOVETKEZO
    sleep 0.3
    lamp_pattern >>"$WORK/table-walk"
    echo >>"$WORK/table-walk"
done
[[ $(head -n 1 "$WORK/table-walk") == 11111100001000011110100001000010000 ]] \
    || fail "the first block walked to is not the F of the table: $(head -n 1 "$WORK/table-walk")"
[[ $(sort -u "$WORK/table-walk" | grep -c .) -eq 5 ]] \
    || fail "walking the five blocks did not load five different characters: $(cat "$WORK/table-walk")"
pass "walking the five blocks loads F first and five different characters"

# --- 10. The Hungarian capitals by the README's recipe ----------------------

# A, E, I, O and U from the X11 5 × 7 font, moved three rows down in a
# 5 × 10 font: two rows for the accent and a blank one between.
click_output_box
x xdotool key ctrl+a Delete
press_button TORLES
click_name_box
x xdotool key ctrl+i
wait_for 10 import_shown || fail "Ctrl+I showed no import dialog"
x xdotool key alt+f ctrl+a
x xdotool type --delay 20 /usr/share/fonts/X11/misc/5x7.pcf.gz
x xdotool key Return
sleep 0.5
x xdotool key alt+s ctrl+a
x xdotool type --delay 50 AEIOU
x xdotool key Return
sleep 0.5
escape_closes "$IMPORT_TITLE_RE" "the import dialog"
click_output_box
x xdotool click 3
sleep 0.5
x xdotool key Up Up Up Return
wait_for 10 rewrite_shown || fail "the context menu showed no rewrite dialog"
# Alt+R ticks "Új méret" and goes to it, as a click would, a moment later;
# the size fields are enabled with it.
x xdotool key alt+r
sleep 0.5
x xdotool key Tab ctrl+a
x xdotool type --delay 50 5
x xdotool key Tab ctrl+a
x xdotool type --delay 50 10
x xdotool key alt+e ctrl+a
x xdotool type --delay 50 3
x xdotool key Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '$REWRITE_TITLE_RE' >/dev/null 2>&1" \
    || fail "the rewrite dialog did not close"

click_name_box
x xdotool key F2
wait_for 10 overview_shown || fail "F2 showed no overview window"
first_picture() {
    x import -window "$OVERVIEW" "$WORK/overview.png" || return 1
    x convert "$WORK/overview.png" -fill black +opaque '#404040' -fill white -opaque '#404040' \
        txt:- | awk -F'[,: ]+' '/#FFFFFF/ { print $1, $2 }' | sort -n -k2 -k1 | head -n 1 >"$WORK/first.txt"
    [[ -s $WORK/first.txt ]]
}
wait_for 10 first_picture || fail "the overview shows no character"
read -r first_x first_y <"$WORK/first.txt"

ACUTE=$'...#.\n..#..'
DIAERESIS=$'.....\n#..#.'
DOUBLE_ACUTE=$'..#.#\n.#.#.'
# accented NAME BASE ACCENT: the base letter chosen in the overview by
# typing its name, Enter to load it, the accent pasted over it, the new
# name put over the old, "KÉSZ".
accented() {
    printf '%s\n' "$3" | x xclip -i -selection clipboard
    x xdotool mousemove --window "$OVERVIEW" --sync $((first_x + 4)) $((first_y + 4)) click 1
    sleep 0.3
    x xdotool type --delay 50 "$2"
    x xdotool key Return
    sleep 0.3
    x xdotool key ctrl+shift+v
    sleep 0.2
    # The name goes over the selected one through the clipboard: Xvfb's
    # keyboard has no key of its own for every capital, and xdotool's
    # stand-in key for "Í" arrives as "í".
    printf '%s' "$1" | x xclip -i -selection clipboard
    x xdotool key ctrl+v
    press_button KESZ
}
accented Á A "$ACUTE"
accented É E "$ACUTE"
accented Í I "$ACUTE"
accented Ó O "$ACUTE"
accented Ö O "$DIAERESIS"
accented Ő O "$DOUBLE_ACUTE"
accented Ú U "$ACUTE"
accented Ü U "$DIAERESIS"
accented Ű U "$DOUBLE_ACUTE"
copy_output "$WORK/hungarian.txt"
tr -d '\r' <"$WORK/hungarian.txt" >"$WORK/hungarian.lf"

# The X11 font's capitals, as it draws them, with its blank row below.
declare -A BASE=(
    [A]='.##.. #..#. #..#. ####. #..#. #..#. .....'
    [E]='####. #.... ###.. #.... #.... ####. .....'
    [I]='.###. ..#.. ..#.. ..#.. ..#.. .###. .....'
    [O]='.##.. #..#. #..#. #..#. #..#. .##.. .....'
    [U]='#..#. #..#. #..#. #..#. #..#. .##.. .....'
)
# rows_of NAME: the ten data lines of the block named NAME, as # and .
rows_of() {
    awk -v header="//CHAR [$1]" '$0 == header { found = 1; getline; next } found && n < 10 { print; n++ }' \
        "$WORK/hungarian.lf" | sed -e 's/^0b//' -e 's/,$//' | tr 01 '.#' | tr '\n' ' ' | sed 's/ $//'
}
for letter in A E I O U; do
    [[ $(rows_of "$letter") == "..... ..... ..... ${BASE[$letter]}" ]] \
        || fail "$letter is not three rows down in its 5 × 10 block: $(rows_of "$letter")"
done
for made in "Á A $ACUTE" "É E $ACUTE" "Í I $ACUTE" "Ó O $ACUTE" "Ö O $DIAERESIS" "Ő O $DOUBLE_ACUTE" \
    "Ú U $ACUTE" "Ü U $DIAERESIS" "Ű U $DOUBLE_ACUTE"; do
    read -r name base accent <<<"${made//$'\n'/ }"
    read -r top second <<<"$accent"
    expected="$top $second ..... ${BASE[$base]}"
    [[ $(rows_of "$name") == "$expected" ]] || fail "$name is $(rows_of "$name"), expected $expected"
done
[[ $(grep -c '^//CHAR ' "$WORK/hungarian.lf") -eq 14 ]] \
    || fail "the font does not hold 14 characters: $(grep '^//CHAR ' "$WORK/hungarian.lf" | tr '\n' ' ')"
pass "the README's recipe makes Á É Í Ó Ö Ő Ú Ü Ű, each its letter with its accent two rows above"

# A signal takes the road of the close button: with the imported blocks
# not copied, SIGTERM brings the question and the program stays; Escape
# answers it with "Mégse".
kill -TERM "$APP_PID"
wait_for 5 visible_count_is 2 || fail "SIGTERM over unkept work did not ask"
x xdotool key Escape
wait_for 5 visible_count_is 1 || fail "the question did not close"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended although the question was answered with Mégse"
pass "SIGTERM over unkept work asks, and the program stays"

# With nothing to lose, SIGHUP ends it at once, with status 0.
click_output_box
x xdotool key ctrl+a Delete
sleep 0.3
kill -HUP "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=
[[ $status -eq 0 ]] || fail "SIGHUP over an empty output ended the program with status $status"
pass "SIGHUP over an empty output ends the program with status 0"

echo "PASS: all end-to-end checks passed"
