#!/usr/bin/env bash
# The README's first steps in a fresh clone, word for word: scripts/run
# (in an X server, until the editor's window shows), then cmake --install
# build, here into a scratch prefix. Both programs must be installed.
#
#   RunThenInstall.sh <source-dir>
set -euo pipefail

SOURCE=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pontmatrix-run.XXXXXX")
cleanup() {
    [[ -n ${editor:-} ]] && kill "$editor" 2>/dev/null
    [[ -n ${server:-} ]] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

git clone --quiet "$SOURCE" "$WORK/clone" || fail "the source cannot be cloned"
display=:$((200 + RANDOM % 500))
Xvfb "$display" -nolisten tcp -screen 0 1280x1024x24 >"$WORK/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

(cd "$WORK/clone" && DISPLAY=$display exec scripts/run) >"$WORK/run.log" 2>&1 &
editor=$!
shown=
for _ in $(seq 600); do
    if DISPLAY=$display xdotool search --name 'Kestrano' >/dev/null 2>&1; then
        shown=yes
        break
    fi
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.5
done
[[ -n $shown ]] || { tail -n 40 "$WORK/run.log" >&2; fail "scripts/run did not show the editor"; }
echo "ok: scripts/run built and showed the editor"
kill "$editor"
wait "$editor" 2>/dev/null || true
editor=

(cd "$WORK/clone" && cmake --install build --prefix "$WORK/prefix") >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log" >&2; fail "cmake --install build failed after scripts/run"; }
for program in pontmatrix pontmatrix-export; do
    [[ -x $WORK/prefix/bin/$program ]] || fail "cmake --install build did not install $program"
done
"$WORK/prefix/bin/pontmatrix-export" --version | grep -q '^pontmatrix-export ' \
    || fail "the installed pontmatrix-export does not run"
echo "ok: cmake --install build installs both programs"
