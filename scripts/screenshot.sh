#!/usr/bin/env bash
# Takes a screenshot on a virtual X server, with a fresh, temporary settings folder holding a worked example (a
# commercial seller's fixed-price offer) under a German locale.
#   bash scripts/screenshot.sh                 the main window, written to docs/screenshot-main.png
#   bash scripts/screenshot.sh preisrechner    the tool window "Preisrechner" with a wanted profit of 12 € per item,
#                                              written to docs/screenshot-preisrechner.png
# MARVENTO_BUILD_DIR: build folder (default build); MARVENTO_SCREENSHOT_DELAY: seconds until the shot (default 3);
# MARVENTO_SCREENSHOT_OUTPUT: another output file; MARVENTO_TOUCH=1: touch mode; MARVENTO_SCALE: a display scaling
# (1.5 for 150 %).
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-hauptfenster}"
case "$what" in
    hauptfenster | preisrechner) ;;
    *)
        echo "usage: $0 [hauptfenster|preisrechner]" >&2
        exit 2
        ;;
esac
MARVENTO_EXTRA_PACKAGES="xvfb xauth imagemagick x11-utils ${MARVENTO_EXTRA_PACKAGES:-}" bash scripts/install-deps.sh

build_dir="${MARVENTO_BUILD_DIR:-build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${MARVENTO_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build_dir" --target marvento --parallel "$(nproc)"

case "$build_dir" in
    /*) program="$build_dir/bin/Marvento" ;;
    *) program="$PWD/$build_dir/bin/Marvento" ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/Marvento"
ini="$work/config/Marvento/Marvento.ini"
if [ "$what" = hauptfenster ]; then
    # Sent as DHL Päckchen S.
    output="${MARVENTO_SCREENSHOT_OUTPUT:-$PWD/docs/screenshot-main.png}"
    title="Marvento - "
    offer=$'EdtEinkaufWare=20\nRadPaeckchenS=1'
    tool=""
else
    # Sent as DHL Paket M; the tool window was open at the last close, so the program opens it at start.
    output="${MARVENTO_SCREENSHOT_OUTPUT:-$PWD/docs/screenshot-preisrechner.png}"
    title="Preisrechner"
    offer=$'EdtEinkaufWare=18,50\nRadPaketM=1'
    tool=$'[FrmPreisrechner]\nVisible=1\nEdtWunschGewinn=12\nRadWunschEuro=1'
fi
cat > "$ini" <<INI
[FrmMain]
CbxVerkaeufertyp=1
CbxShopType=1
RadFestpreis=1
EdtSofortKaufen=49,90
EdtKaeuferVersand=4,99
EdtEinkaufVerpackung=0,80
$offer
[FrmInfo]
ChkAutoCheckUpdates=0
RadTouchMode=${MARVENTO_TOUCH:-0}
$tool
INI

env -u LC_ALL -u LC_NUMERIC -u LANGUAGE HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="${MARVENTO_SCALE:-1}" \
    xvfb-run -a -s "-screen 0 2400x1800x24" bash -c '
        "$1" &
        pid=$!
        sleep "$2"
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "Marvento ended before the screenshot" >&2
            exit 1
        fi
        # Without a window manager the windows have no frames: the shot is of the one window asked for.
        window=$(LC_ALL=C.UTF-8 xwininfo -root -tree | grep "\"$4" | awk "{print \$1}" | head -1)
        import -window "$window" "$3"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    ' screenshot "$program" "${MARVENTO_SCREENSHOT_DELAY:-3}" "$output" "$title"
echo "Wrote $output ($(identify -format '%wx%h' "$output"))"
