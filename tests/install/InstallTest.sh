#!/usr/bin/env bash
# Builds the editor alone, as a packager would, on a machine that may lack
# the test and benchmark libraries; installs it into a scratch root and
# builds the Debian package from that build. Checks that no test program
# was built, that both hold the program, a menu entry that starts it and an
# icon that the entry finds, and that the package pulls in the Qt widgets
# library and the fonts the window draws with.
#
#   InstallTest.sh <program-build-dir> <source-dir>
#
# The program build is kept between runs, so that a second run builds only
# what changed.
#
# Needs cmake, cpack, dpkg-deb, dpkg-shlibdeps (dpkg-dev), desktop-file-validate
# (desktop-file-utils) and xmllint (libxml2-utils).
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <build-dir> <source-dir>" >&2
    exit 2
fi
mkdir -p "$1"
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() {
    echo "ok: $*"
}

for tool in cmake cpack dpkg-deb dpkg-shlibdeps dpkg desktop-file-validate xmllint ldd od cmp lintian zcat; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done
# ---- the program alone ----------------------------------------------------

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pontmatrix-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# GoogleTest and Google Benchmark are hidden from this build, as on a
# machine that has neither.
cmake -S "$SOURCE" -B "$BUILD" -DBUILD_TESTING=OFF -DPONTMATRIX_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$WORK/configure.log" 2>&1 \
    || { cat "$WORK/configure.log" >&2; fail "configuring the program alone failed"; }
cmake --build "$BUILD" --parallel "$(nproc)" >"$WORK/build.log" 2>&1 \
    || { tail -n 40 "$WORK/build.log" >&2; fail "building the program alone failed"; }
built=$(find "$BUILD/bin" -maxdepth 1 -type f -executable -printf '%f\n' | sort | tr '\n' ' ')
[[ $built == "pontmatrix pontmatrix-export " ]] || fail "the program-only build made other than the two programs: $built"
ok "the programs alone configure and build without the test libraries, and build nothing else"
[[ -f $BUILD/CPackConfig.cmake ]] || fail "$BUILD/CPackConfig.cmake is missing: is packaging/ part of the build?"

ROOT=$WORK/root
mkdir "$ROOT"

BIN=usr/bin/pontmatrix
DESKTOP=usr/share/applications/pontmatrix.desktop
ICON=usr/share/icons/hicolor/scalable/apps/pontmatrix.svg
MANPAGE=usr/share/man/man1/pontmatrix.1.gz
EXPORT_BIN=usr/bin/pontmatrix-export
EXPORT_MANPAGE=usr/share/man/man1/pontmatrix-export.1.gz
COPYRIGHT=usr/share/doc/pontmatrix/copyright
CHANGELOG=usr/share/doc/pontmatrix/changelog.gz

# The value of one key of the [Desktop Entry] group, the untranslated one.
desktop_value() {
    local file=$1 key=$2
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$key"'[[:space:]]*=[[:space:]]*//p}' "$file" | head -n 1
}

# ---- cmake --install ------------------------------------------------------

DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
ok "cmake --install into a scratch root"

[[ -f $ROOT/$BIN && -x $ROOT/$BIN ]] || fail "$BIN is not installed as an executable file"
[[ $(od -An -c -N 4 "$ROOT/$BIN" | tr -d ' ') == '177ELF' ]] || fail "$BIN is not an ELF file"
ok "$BIN is an executable ELF file"

# The build tree's run path is dropped on install; what the program needs
# must then be found on the system, not next to the build.
ldd "$ROOT/$BIN" >"$WORK/ldd" || { cat "$WORK/ldd" >&2; fail "ldd cannot read $BIN"; }
if grep -q 'not found' "$WORK/ldd"; then
    cat "$WORK/ldd" >&2
    fail "$BIN needs a library that is not found"
fi
if grep -qF "$BUILD" "$WORK/ldd"; then
    fail "$BIN still loads libraries from the build tree $BUILD"
fi
ok "$BIN finds all its libraries on the system"

[[ -f $ROOT/$DESKTOP ]] || fail "$DESKTOP is not installed"
desktop-file-validate "$ROOT/$DESKTOP" >"$WORK/validate.log" 2>&1 || true
if [[ -s $WORK/validate.log ]]; then
    cat "$WORK/validate.log" >&2
    fail "desktop-file-validate reports problems in $DESKTOP"
fi
ok "$DESKTOP passes desktop-file-validate"

exec_line=$(desktop_value "$ROOT/$DESKTOP" Exec)
exec_program=${exec_line%% *}
[[ -n $exec_program ]] || fail "$DESKTOP has no Exec"
[[ $exec_program != */* ]] || fail "Exec=$exec_line names a path; the menu should find the program on PATH"
[[ -x $ROOT/usr/bin/$exec_program ]] || fail "Exec=$exec_line names no program installed in usr/bin"
[[ usr/bin/$exec_program == "$BIN" ]] || fail "Exec=$exec_line does not start $BIN"
ok "Exec=$exec_line starts the installed $BIN"

icon_name=$(desktop_value "$ROOT/$DESKTOP" Icon)
[[ -n $icon_name ]] || fail "$DESKTOP has no Icon"
[[ -f $ROOT/usr/share/icons/hicolor/scalable/apps/$icon_name.svg ]] \
    || fail "Icon=$icon_name has no usr/share/icons/hicolor/scalable/apps/$icon_name.svg"
[[ usr/share/icons/hicolor/scalable/apps/$icon_name.svg == "$ICON" ]] || fail "Icon=$icon_name does not name $ICON"
ok "Icon=$icon_name finds the installed $ICON"

xmllint --noout "$ROOT/$ICON" 2>"$WORK/xmllint.log" \
    || { cat "$WORK/xmllint.log" >&2; fail "$ICON is not well-formed XML"; }
root_element=$(xmllint --xpath 'local-name(/*)' "$ROOT/$ICON")
root_namespace=$(xmllint --xpath 'namespace-uri(/*)' "$ROOT/$ICON")
[[ $root_element == svg && $root_namespace == http://www.w3.org/2000/svg ]] \
    || fail "$ICON has root <$root_element> in namespace '$root_namespace', not an SVG <svg>"
ok "$ICON is well-formed XML with an <svg> root"

for file in "$MANPAGE" "$EXPORT_MANPAGE" "$COPYRIGHT" "$CHANGELOG"; do
    [[ -f $ROOT/$file ]] || fail "$file is not installed"
done
zcat "$ROOT/$MANPAGE" | cmp -s - "$SOURCE/packaging/pontmatrix.1" || fail "$MANPAGE is not packaging/pontmatrix.1"
zcat "$ROOT/$EXPORT_MANPAGE" | cmp -s - "$SOURCE/packaging/pontmatrix-export.1" \
    || fail "$EXPORT_MANPAGE is not packaging/pontmatrix-export.1"
[[ -x $ROOT/$EXPORT_BIN ]] || fail "$EXPORT_BIN is not installed"
"$ROOT/$EXPORT_BIN" --check "$SOURCE/tests/core/golden/letter-A.txt" || fail "the installed $EXPORT_BIN does not run"
ok "the manual page, the copyright file and the changelog are installed"

cmp -s "$ROOT/$DESKTOP" "$SOURCE/packaging/pontmatrix.desktop" || fail "$DESKTOP differs from packaging/pontmatrix.desktop"
cmp -s "$ROOT/$ICON" "$SOURCE/packaging/pontmatrix.svg" || fail "$ICON differs from packaging/pontmatrix.svg"
ok "the installed desktop entry and icon are the ones in packaging/"

# ---- cpack ----------------------------------------------------------------

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB failed"; }
built=$(find "$BUILD/bin" -maxdepth 1 -type f -executable -printf '%f\n' | sort | tr '\n' ' ')
[[ $built == "pontmatrix pontmatrix-export " ]] || fail "cpack built other than the two programs: $built"
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $BUILD/CMakeCache.txt"
DEB=$WORK/package/pontmatrix_${version}_${arch}.deb
[[ -f $DEB ]] || { ls -la "$WORK/package" >&2; fail "cpack wrote no pontmatrix_${version}_${arch}.deb"; }
ok "cpack built $(basename "$DEB")"

[[ $(dpkg-deb -f "$DEB" Package) == pontmatrix ]] || fail "the package is not named pontmatrix"
[[ $(dpkg-deb -f "$DEB" Version) == "$version" ]] || fail "the package's version is not $version"
[[ $(dpkg-deb -f "$DEB" Architecture) == "$arch" ]] || fail "the package's architecture is not $arch"
ok "the package is pontmatrix $version for $arch"

dpkg-deb -c "$DEB" >"$WORK/listing"
awk '{ print $6 }' "$WORK/listing" | sed 's|^\./||' >"$WORK/contents"
for file in "$BIN" "$EXPORT_BIN" "$DESKTOP" "$ICON" "$MANPAGE" "$EXPORT_MANPAGE" "$COPYRIGHT" "$CHANGELOG"; do
    grep -qxF "$file" "$WORK/contents" || { cat "$WORK/listing" >&2; fail "the package lacks $file"; }
done
for program in "$BIN" "$EXPORT_BIN"; do
    grep -q "^-rwxr-xr-x .* \./$program\$" "$WORK/listing" \
        || { cat "$WORK/listing" >&2; fail "$program is not executable in the package"; }
done
ok "the package holds $BIN, $EXPORT_BIN, $DESKTOP and $ICON"

# The names in Depends, without versions; alternatives count as well.
depends=$(dpkg-deb -f "$DEB" Depends)
depend_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | sed '/^$/d')
depends_on() {
    grep -qxF "$1" <<<"$depend_names"
}

# The Debian package that owns the library the installed program loads under
# the given soname prefix. With /lib a link to /usr/lib, dpkg knows each file
# under one of the two names only, so both are asked.
library_package() {
    local soname=$1 library path owner
    library=$(awk -v soname="$soname" 'index($1, soname) == 1 { print $3; exit }' "$WORK/ldd")
    [[ -n $library ]] || fail "$BIN does not load $soname"
    for path in "$library" "$(readlink -f "$library")"; do
        for path in "$path" "${path#/usr}" "/usr$path"; do
            owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
            if [[ -n $owner ]]; then
                echo "$owner"
                return
            fi
        done
    done
    fail "no Debian package owns $library"
}
qt_widgets_package=$(library_package libQt6Widgets.so)
c_package=$(library_package libc.so)

for package in "$qt_widgets_package" "$c_package" fonts-wine fonts-dejavu-core qt6-translations-l10n; do
    depends_on "$package" || fail "Depends: $depends -- does not name $package"
done
ok "Depends names $qt_widgets_package, $c_package, fonts-wine, fonts-dejavu-core and qt6-translations-l10n"
[[ $(dpkg-deb -f "$DEB" Recommends) == *xfonts-base* ]] || fail "the package does not recommend xfonts-base"
depends_on xfonts-base && fail "the package depends on xfonts-base, which is only recommended"
ok "the package recommends xfonts-base"

# ---- lintian ----------------------------------------------------------------

# Debian's own checks of a package: not one error or warning.
if ! lintian --allow-root --tag-display-limit 0 --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1; then
    cat "$WORK/lintian.log" >&2
    fail "lintian reports errors or warnings on $(basename "$DEB")"
fi
if grep -qE '^[EW]: ' "$WORK/lintian.log"; then
    cat "$WORK/lintian.log" >&2
    fail "lintian reports errors or warnings on $(basename "$DEB")"
fi
ok "lintian reports no error and no warning"
