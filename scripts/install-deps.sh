#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Ordova
# needs. Both README commands and CI call this one list.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  # A faster linker for the many test programs; the build falls back to the
  # default one without it.
  lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev
  # The X connection under the toolkit: the root window, which it does not name.
  libxcb1-dev
  libqt6svg6
  libsqlite3-dev
  # Workbooks: the spreadsheet writer, libzip to swap in our own chart parts,
  # openpyxl for the tests that read the workbooks back. xlsxwriter's
  # pkg-config file links -lz, which its package does not pull in.
  libxlsxwriter-dev libzip-dev zlib1g-dev python3-openpyxl
  libgtest-dev libgmock-dev
  # The CSV graph's tests: local times in named time zones, and the text of
  # its prints to PDF.
  tzdata poppler-utils
  fonts-noto-cjk fonts-dejavu-core
  # The window tests run the program on an X display of their own with a
  # window manager, and make its screen smaller.
  xvfb xauth openbox x11-xserver-utils
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # Through env, since sudo drops the caller's environment: no package may
  # stop to ask a question.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
