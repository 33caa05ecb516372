#!/usr/bin/env bash
# Renders the workbooks of the report tests to PDF with LibreOffice, so that
# their tables and charts can be looked at. Not part of CI.
#
# usage: scripts/render-reports.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
# The report tests are run with ORDOVA_REPORT_SAMPLES, which makes them keep
# their workbooks; each becomes OUTPUT_FOLDER/<test>.pdf (and a PNG of the
# first page when pdftoppm is there).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(realpath -m "${2:-$build/report-samples}")

office=$(command -v soffice || command -v libreoffice || true)
if [ -z "$office" ]; then
  echo "LibreOffice is not installed (apt-get install libreoffice-calc-nogui); nothing to render." >&2
  exit 0
fi

mkdir -p "$out"
ninja -C "$build" test_reports
ORDOVA_REPORT_SAMPLES="$out" QT_QPA_PLATFORM=offscreen "$build/bin/test_reports" >/dev/null

# A profile of its own, so that a running LibreOffice of the user is not disturbed.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
"$office" -env:UserInstallation="file://$profile" --headless --convert-to pdf --outdir "$out" "$out"/*.xlsx >/dev/null
if command -v pdftoppm >/dev/null; then
  for pdf in "$out"/*.pdf; do
    pdftoppm -png -r 60 -f 1 -l 1 "$pdf" "${pdf%.pdf}"
  done
fi
echo "Rendered into $out"
