#!/usr/bin/env bash
# Installs the Debian packages Marvento needs to build, test and run, when any of them is missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
    clang-format fonts-dejavu-core desktop-file-utils appstream poppler-utils
    xvfb xauth x11-utils libcsv-dev shared-mime-info libxml2-utils openbox wmctrl xdotool
)
if [ "${MARVENTO_EXTRA_PACKAGES:-}" != "" ]; then
    # shellcheck disable=SC2206
    packages+=(${MARVENTO_EXTRA_PACKAGES})
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
