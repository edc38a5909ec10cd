#!/usr/bin/env bash
# Takes a screenshot of the main window on a virtual X server and writes it to docs/screenshot-main.png.
# The program runs with a fresh, temporary settings folder (so it shows its defaults) under a German locale.
# MARVENTO_BUILD_DIR: build folder (default build); MARVENTO_SCREENSHOT_DELAY: seconds until the shot (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
MARVENTO_EXTRA_PACKAGES="xvfb xauth imagemagick ${MARVENTO_EXTRA_PACKAGES:-}" bash scripts/install-deps.sh

build_dir="${MARVENTO_BUILD_DIR:-build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${MARVENTO_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build_dir" --target marvento --parallel "$(nproc)"

case "$build_dir" in
    /*) program="$build_dir/bin/Marvento" ;;
    *) program="$PWD/$build_dir/bin/Marvento" ;;
esac
output="$PWD/docs/screenshot-main.png"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/Marvento"
# A worked example instead of empty fields: a commercial seller's fixed-price offer sent as DHL Päckchen S.
cat > "$work/config/Marvento/Marvento.ini" <<'INI'
[FrmMain]
CbxVerkaeufertyp=1
CbxShopType=1
RadFestpreis=1
EdtSofortKaufen=49,90
EdtKaeuferVersand=4,99
EdtEinkaufWare=20
EdtEinkaufVerpackung=0,80
RadPaeckchenS=1
INI

env -u LC_ALL -u LC_NUMERIC -u LANGUAGE HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" &
        pid=$!
        sleep "$2"
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "Marvento ended before the screenshot" >&2
            exit 1
        fi
        import -window root "$3"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    ' screenshot "$program" "${MARVENTO_SCREENSHOT_DELAY:-3}" "$work/screen.png"

# Without a window manager the window has no frame and stands on the black root window: trim to the window.
convert "$work/screen.png" -trim +repage "$output"
echo "Wrote $output ($(identify -format '%wx%h' "$output"))"
