#!/usr/bin/env bash
# Takes a screenshot of the tool window "Preisrechner" on a virtual X server and writes it to
# docs/screenshot-preisrechner.png. The settings file of a fresh, temporary settings folder holds a worked example
# and leaves the tool window open, so the program opens it at start. MARVENTO_TOUCH=1 shows touch mode,
# MARVENTO_SCALE a display scaling (1.5 for 150 %), MARVENTO_SCREENSHOT_OUTPUT another output file.
set -euo pipefail
cd "$(dirname "$0")/.."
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
output="${MARVENTO_SCREENSHOT_OUTPUT:-$PWD/docs/screenshot-preisrechner.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/Marvento"
# A commercial seller's fixed price sent as DHL Paket M, and a wanted profit of 12 € per item.
cat > "$work/config/Marvento/Marvento.ini" <<INI
[FrmMain]
CbxVerkaeufertyp=1
CbxShopType=1
RadFestpreis=1
EdtSofortKaufen=49,90
EdtKaeuferVersand=4,99
EdtEinkaufWare=18,50
EdtEinkaufVerpackung=0,80
RadPaketM=1
[FrmInfo]
ChkAutoCheckUpdates=0
RadTouchMode=${MARVENTO_TOUCH:-0}
[FrmPreisrechner]
Visible=1
EdtWunschGewinn=12
RadWunschEuro=1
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
        window=$(LC_ALL=C.UTF-8 xwininfo -root -tree | grep "\"Preisrechner" | awk "{print \$1}" | head -1)
        import -window "$window" "$3"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    ' screenshot "$program" "${MARVENTO_SCREENSHOT_DELAY:-3}" "$output"
echo "Wrote $output ($(identify -format '%wx%h' "$output"))"
