# Prints, as JSON, what openpyxl sees of the first sheet of the workbook given:
# cell values, fonts, fills, borders, number formats, merged ranges, rows and column widths.
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None: continue
        v = c.value
        if isinstance(v, (datetime.date, datetime.datetime)): v = 'date:' + v.strftime('%Y-%m-%d')
        cells[c.coordinate] = {'v': v, 'bold': bool(c.font.b), 'size': c.font.sz,
            'fill': c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else None,
            'border': c.border.left.style, 'fmt': c.number_format,
            'align': c.alignment.horizontal}
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
print(json.dumps({'cells': cells, 'merged': sorted(str(r) for r in ws.merged_cells.ranges),
                  'max_row': ws.max_row, 'widths': widths}))
