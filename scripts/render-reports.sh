#!/usr/bin/env bash
# Renders the workbooks of the report tests to PDF with LibreOffice, so that
# their tables and charts can be looked at. Not part of CI.
#
# usage: scripts/render-reports.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
# The report tests are run with ORDOVA_REPORT_SAMPLES, which makes them keep
# their workbooks; each becomes OUTPUT_FOLDER/<test>.pdf, every sheet on one
# landscape page (and PNGs of the pages when pdftoppm is there).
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

# Copies fitted to one landscape page each, so that table and chart are seen together.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fitted"
/usr/bin/python3 - "$out" "$work/fitted" <<'PY'
import pathlib, re, sys, zipfile
source, target = map(pathlib.Path, sys.argv[1:3])
for book in source.glob("*.xlsx"):
    with zipfile.ZipFile(book) as zin, zipfile.ZipFile(target / book.name, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if re.fullmatch(r"xl/worksheets/sheet\d+\.xml", item.filename):
                text = data.decode()
                if "<sheetPr" not in text:
                    text = re.sub(r"(<worksheet[^>]*>)", r'\1<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>', text, 1)
                text = re.sub(r"(<pageMargins[^>]*/>)",
                              r'\1<pageSetup orientation="landscape" fitToWidth="1" fitToHeight="1"/>', text, 1)
                data = text.encode()
            zout.writestr(item, data)
PY
# A profile of its own, so that a running LibreOffice of the user is not disturbed.
"$office" -env:UserInstallation="file://$work/profile" --headless --convert-to pdf --outdir "$out" \
  "$work"/fitted/*.xlsx >/dev/null
if command -v pdftoppm >/dev/null; then
  for pdf in "$out"/*.pdf; do
    pdftoppm -png -r 60 "$pdf" "${pdf%.pdf}"
  done
fi
echo "Rendered into $out"
