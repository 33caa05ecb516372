#!/usr/bin/env python3
"""Reads a report workbook back and prints what it holds as JSON.

Cells, formats, borders, widths and zoom come through openpyxl; every chart
is found through the package's relationships (workbook -> sheet -> drawing ->
chart) and its DrawingML part is parsed and checked for the structure a
spreadsheet program needs: every series name, value and category refers to
cells of a sheet of the workbook (literal arrays are refused, for
LibreOffice drops literal series beside cell ones). A part that does not
parse or lacks that structure ends the script with status 2 and the reason
on stderr.

usage: read_workbook.py WORKBOOK.xlsx
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "pr": "http://schemas.openxmlformats.org/package/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
}
R_ID = "{%s}id" % NS["r"]
EMU_PER_PIXEL = 9525


class Malformed(Exception):
    pass


def rels_of(package, part):
    folder, name = posixpath.split(part)
    rels_name = posixpath.join(folder, "_rels", name + ".rels")
    targets = {}
    root = ET.fromstring(package.read(rels_name))
    for rel in root.findall("pr:Relationship", NS):
        target = rel.get("Target")
        if target.startswith("/"):
            path = target[1:]
        else:
            path = posixpath.normpath(posixpath.join(folder, target))
        targets[rel.get("Id")] = path
    return targets


def chart_parts_by_sheet(package):
    workbook = ET.fromstring(package.read("xl/workbook.xml"))
    workbook_rels = rels_of(package, "xl/workbook.xml")
    result = {}
    for sheet in workbook.findall("s:sheets/s:sheet", NS):
        sheet_part = workbook_rels[sheet.get(R_ID)]
        charts = []
        drawing = ET.fromstring(package.read(sheet_part)).find("s:drawing", NS)
        if drawing is not None:
            drawing_part = rels_of(package, sheet_part)[drawing.get(R_ID)]
            drawing_rels = rels_of(package, drawing_part)
            drawing_root = ET.fromstring(package.read(drawing_part))
            for anchor in drawing_root:
                chart = anchor.find(".//c:chart", NS)
                if chart is None:
                    continue
                charts.append((drawing_rels[chart.get(R_ID)], anchor_of(anchor)))
        result[sheet.get("name")] = charts
    return result


def anchor_of(anchor):
    def corner(tag):
        node = anchor.find("xdr:" + tag, NS)
        if node is None:
            return None
        return {
            "col": int(node.find("xdr:col", NS).text),
            "colOffPx": int(node.find("xdr:colOff", NS).text) / EMU_PER_PIXEL,
            "row": int(node.find("xdr:row", NS).text),
            "rowOffPx": int(node.find("xdr:rowOff", NS).text) / EMU_PER_PIXEL,
        }
    return {"from": corner("from"), "to": corner("to")}


def rich_text(node):
    if node is None:
        return None
    lines = []
    for paragraph in node.findall(".//a:p", NS):
        lines.append("".join(t.text or "" for t in paragraph.findall(".//a:t", NS)))
    return "\n".join(lines)


def require(condition, message):
    if not condition:
        raise Malformed(message)


def points(cache):
    count = int(cache.find("c:ptCount", NS).get("val"))
    values = [None] * count
    for pt in cache.findall("c:pt", NS):
        index = int(pt.get("idx"))
        require(0 <= index < count, "point index %d outside ptCount %d" % (index, count))
        values[index] = pt.find("c:v", NS).text
    return values


def data_source(node, numeric):
    """A c:val or c:cat: a reference with its cache, or a literal array."""
    require(node is not None, "series without values")
    for tag in ("numRef", "strRef"):
        ref = node.find("c:" + tag, NS)
        if ref is not None:
            formula = ref.find("c:f", NS)
            require(formula is not None and formula.text, tag + " without a formula")
            cache = ref.find("c:numCache" if tag == "numRef" else "c:strCache", NS)
            result = {"ref": formula.text, "kind": tag}
            if cache is not None:
                result["cache"] = points(cache)
            return result
    for tag in ("numLit", "strLit"):
        require(node.find("c:" + tag, NS) is None, "a literal series (c:%s)" % tag)
    raise Malformed("values that are not a reference")


def series_of(ser, family, secondary):
    tx = ser.find("c:tx", NS)
    require(tx is not None, "a series without a name")
    ref = tx.find("c:strRef/c:f", NS)
    require(ref is not None and ref.text, "a series name that is not a cell")
    name = {"ref": ref.text}
    colour = ser.find("c:spPr//a:srgbClr", NS)
    marker = ser.find("c:marker/c:symbol", NS)
    cat = ser.find("c:cat", NS)
    return {
        "index": int(ser.find("c:idx", NS).get("val")),
        "family": family,
        "secondary": secondary,
        "name": name,
        "values": data_source(ser.find("c:val", NS), True),
        "categories": data_source(cat, False) if cat is not None else None,
        "colour": colour.get("val") if colour is not None else None,
        "marker": marker.get("val") if marker is not None else None,
    }


def axis_of(node):
    rotation = node.find("c:txPr/a:bodyPr", NS)
    scaling = node.find("c:scaling", NS)
    limit = lambda tag: (float(scaling.find("c:" + tag, NS).get("val"))
                         if scaling.find("c:" + tag, NS) is not None else None)
    skip = node.find("c:tickMarkSkip", NS)
    return {
        "title": rich_text(node.find("c:title/c:tx/c:rich", NS)),
        "deleted": node.find("c:delete", NS).get("val") == "1",
        "position": node.find("c:axPos", NS).get("val"),
        "tickMarkSkip": int(skip.get("val")) if skip is not None else None,
        "rotation": (-int(rotation.get("rot")) // 60000
                     if rotation is not None and rotation.get("rot") else 0),
        "min": limit("min"),
        "max": limit("max"),
    }


def parse_chart(xml):
    try:
        root = ET.fromstring(xml)
    except ET.ParseError as error:
        raise Malformed("chart part does not parse: %s" % error)
    require(root.tag == "{%s}chartSpace" % NS["c"], "root is not c:chartSpace")
    chart = root.find("c:chart", NS)
    require(chart is not None, "no c:chart")
    plot = chart.find("c:plotArea", NS)
    require(plot is not None, "no c:plotArea")
    axes = {}
    for tag in ("catAx", "valAx"):
        for node in plot.findall("c:" + tag, NS):
            axes[node.find("c:axId", NS).get("val")] = (tag, node)
    for axis_id, (tag, node) in axes.items():
        cross = node.find("c:crossAx", NS)
        require(cross is not None and cross.get("val") in axes, "axis %s crosses no axis" % axis_id)
    series = []
    result_axes = {}
    groups = [g for g in plot if g.tag in ("{%s}barChart" % NS["c"], "{%s}lineChart" % NS["c"])]
    require(groups, "plot area without a chart group")
    for group in groups:
        family = "bar" if group.tag.endswith("barChart") else "line"
        ids = [a.get("val") for a in group.findall("c:axId", NS)]
        require(len(ids) == 2 and all(i in axes for i in ids), "%s group with unknown axes" % family)
        cat_tag, cat = axes[ids[0]]
        val_tag, val = axes[ids[1]]
        require(cat_tag == "catAx" and val_tag == "valAx", "group axes are not a category and a value axis")
        secondary = val.find("c:axPos", NS).get("val") == "r"
        grouping = group.find("c:grouping", NS).get("val")
        for ser in group.findall("c:ser", NS):
            entry = series_of(ser, family, secondary)
            entry["grouping"] = grouping
            series.append(entry)
        gap = group.find("c:gapWidth", NS)
        result_axes["secondaryValue" if secondary else "value"] = axis_of(val)
        result_axes["secondaryCategory" if secondary else "category"] = axis_of(cat)
        if gap is not None:
            result_axes.setdefault("gapWidth", int(gap.get("val")))
    series.sort(key=lambda s: s["index"])
    legend = chart.find("c:legend/c:legendPos", NS)
    blanks = chart.find("c:dispBlanksAs", NS)
    font = root.find("c:txPr//a:defRPr", NS)
    title_run = chart.find("c:title//a:defRPr", NS)
    return {
        "title": rich_text(chart.find("c:title/c:tx/c:rich", NS)),
        "titleFont": ({"size": int(title_run.get("sz", "0")) / 100, "bold": title_run.get("b") == "1"}
                      if title_run is not None else None),
        "fontSize": int(font.get("sz")) / 100 if font is not None and font.get("sz") else None,
        "series": series,
        "axes": result_axes,
        "legend": legend.get("val") if legend is not None else None,
        "dispBlanksAs": blanks.get("val") if blanks is not None else None,
    }


def split_reference(formula):
    """'Sheet'!$B$8:$B$38 -> ("Sheet", "B8:B38")."""
    require("!" in formula, "a reference without a sheet: %s" % formula)
    sheet, cells = formula.rsplit("!", 1)
    if sheet.startswith("'") and sheet.endswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    return sheet, cells.replace("$", "")


def resolve(workbook, formula):
    """The values of the cells a reference names, in order."""
    sheet, cells = split_reference(formula)
    require(sheet in workbook.sheetnames, "a reference to a sheet that does not exist: %s" % formula)
    found = workbook[sheet][cells]
    if not isinstance(found, tuple):
        return [found.value]
    return [cell.value for row in found for cell in (row if isinstance(row, tuple) else (row,))]


def resolve_series(workbook, charts):
    """Adds the cells a reference names to every series."""
    for entries in charts.values():
        for chart in entries:
            for series in chart["series"]:
                for part in ("name", "values", "categories"):
                    source = series[part]
                    if source is not None:
                        source["cells"] = resolve(workbook, source["ref"])


def cell_entry(cell):
    border = cell.border
    bordered = all(getattr(border, side).style == "thin" for side in ("left", "right", "top", "bottom"))
    value = cell.value
    kind = cell.data_type
    if value is None:
        kind = "blank"
    return {"v": value, "t": kind, "fmt": cell.number_format, "border": bordered}


def describe(path):
    # The chart parts are checked first: openpyxl would stumble over a broken
    # one with an error that does not say what is wrong.
    with zipfile.ZipFile(path) as package:
        charts = {}
        for sheet, parts in chart_parts_by_sheet(package).items():
            charts[sheet] = []
            for part, anchor in parts:
                entry = parse_chart(package.read(part))
                entry["part"] = part
                entry["anchor"] = anchor
                charts[sheet].append(entry)
    workbook = openpyxl.load_workbook(path)
    resolve_series(workbook, charts)
    sheets = []
    for ws in workbook.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is not None or cell.has_style:
                    cells[cell.coordinate] = cell_entry(cell)
        widths = {}
        for letter, dim in ws.column_dimensions.items():
            if dim.customWidth:
                widths[letter] = dim.width
        sheets.append({
            "name": ws.title,
            "zoom": ws.sheet_view.zoomScale,
            "cells": cells,
            "widths": widths,
            "charts": charts.get(ws.title, []),
        })
    return {"sheets": sheets, "active": workbook.active.title}


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    try:
        description = describe(sys.argv[1])
    except Malformed as error:
        print("malformed chart: %s" % error, file=sys.stderr)
        return 2
    json.dump(description, sys.stdout, ensure_ascii=False, default=str)
    return 0


if __name__ == "__main__":
    sys.exit(main())
