# Writes a hostile workbook, small on disk, that inflates or nests far beyond what a book or card
# sheet needs. Usage: write_hostile.py KIND OUTPUT.xlsx
#   inflated-sheet  the sheet part inflates to 1 GiB (two real rows, then empty rows)
#   three-gib-part  the sheet part inflates to 3 GiB
#   huge-string     one shared string of 512 MiB
#   deep-nesting    8 million elements nested in one cell
#   many-strings    a shared string table of 20 million entries
#   all-parts       three parts of 90 MiB each, every one alone within bounds
#   entity-bomb     a document type declaring nested entities
#   long-cells      two rows whose cells hold 100,000 characters each, within every bound
#   bad-checksum    a sheet part whose bytes no longer match its checksum
#   understated-sheet   the sheet part inflates to 1 GiB but declares 90 MiB
#   declared-big-sheet  a small sheet part that declares 200 MiB
#   declared-big-parts  a small sheet and string table that declare 90 and 80 MiB, each within the part bound
import struct, sys, zipfile

MIB = 1024 * 1024
CHUNK = 4 * MIB

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '<Override PartName="/xl/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '</Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId2" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    'Target="sharedStrings.xml"/>'
    '<Relationship Id="rId3" '
    'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
    'Target="styles.xml"/></Relationships>')
SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
SHEET_TAIL = '</sheetData></worksheet>'
STYLES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
          '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
          '<cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>')
SST_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">')
SST_TAIL = '</sst>'


def inline(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


# Two book rows (4 and 5) with an accession number and a title, as inline strings.
BOOK_ROWS = ('<row r="4">' + inline('B4', '7') + inline('C4', '901') + inline('D4', 'First') + '</row>'
             '<row r="5">' + inline('B5', '8') + inline('C5', '902') + inline('D5', 'Second') + '</row>')


def write_repeated(part, head, unit, total_bytes, tail):
    """Writes head, then unit repeated up to total_bytes, then tail, without building it in memory."""
    part.write(head.encode())
    block = (unit * (CHUNK // len(unit))).encode()
    written = 0
    while written + len(block) <= total_bytes:
        part.write(block)
        written += len(block)
    rest = (total_bytes - written) // len(unit)
    part.write((unit * rest).encode())
    part.write(tail.encode())


def workbook(path, sheet=None, strings=None, styles=None, stored=False):
    """sheet, strings and styles: functions writing the part into an open member, or None for a small one."""
    method = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(path, 'w', method, compresslevel=None if stored else 9) as z:
        z.writestr('[Content_Types].xml', CONTENT_TYPES)
        z.writestr('_rels/.rels', ROOT_RELS)
        z.writestr('xl/workbook.xml', WORKBOOK)
        z.writestr('xl/_rels/workbook.xml.rels', WORKBOOK_RELS)
        for name, writer, default in (
                ('xl/styles.xml', styles, STYLES),
                ('xl/sharedStrings.xml', strings, SST_HEAD + '<si><t>shared</t></si>' + SST_TAIL),
                ('xl/worksheets/sheet1.xml', sheet, SHEET_HEAD + BOOK_ROWS + SHEET_TAIL)):
            if writer is None:
                z.writestr(name, default)
            else:
                with z.open(name, 'w', force_zip64=True) as part:
                    writer(part)


def empty_rows(total):
    return lambda part: write_repeated(part, SHEET_HEAD + BOOK_ROWS, '<row/>', total, SHEET_TAIL)


def shared_reference_sheet(part):
    part.write((SHEET_HEAD + '<row r="4">' + inline('C4', '901') + '<c r="D4" t="s"><v>0</v></c></row>'
                + SHEET_TAIL).encode())


def declare_sizes(path, sizes):
    """Rewrites the inflated sizes the zip declares for the named members (sizes: name -> bytes)."""
    with open(path, 'rb') as f:
        data = bytearray(f.read())
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        name_length = struct.unpack_from('<H', data, at + 28)[0]
        name = data[at + 46:at + 46 + name_length].decode()
        if name in sizes:
            struct.pack_into('<I', data, at + 24, sizes[name])
            local = struct.unpack_from('<I', data, at + 42)[0]
            # A local header of a zip64 member leaves its size to the extra field, and the readers to the directory.
            if struct.unpack_from('<I', data, local + 22)[0] != 0xFFFFFFFF:
                struct.pack_into('<I', data, local + 22, sizes[name])
        at = data.find(b'PK\x01\x02', at + 4)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == 'inflated-sheet':
        workbook(path, sheet=empty_rows(1024 * MIB))
    elif kind == 'three-gib-part':
        workbook(path, sheet=empty_rows(3 * 1024 * MIB))
    elif kind == 'huge-string':
        workbook(path, sheet=shared_reference_sheet,
                 strings=lambda part: write_repeated(part, SST_HEAD + '<si><t>', 'a', 512 * MIB, '</t></si>' + SST_TAIL))
    elif kind == 'deep-nesting':
        depth = 8 * 1000 * 1000

        def nested(part):
            part.write((SHEET_HEAD + '<row r="4">' + inline('C4', '901') + '<c r="D4" t="inlineStr"><is>').encode())
            for unit in ('<r>', '</r>'):
                block = (unit * 100000).encode()
                for _ in range(depth // 100000):
                    part.write(block)
            part.write(('</is></c></row>' + SHEET_TAIL).encode())
        workbook(path, sheet=nested)
    elif kind == 'many-strings':
        workbook(path, sheet=shared_reference_sheet,
                 strings=lambda part: write_repeated(part, SST_HEAD, '<si/>', 20 * 1000 * 1000 * 5, SST_TAIL))
    elif kind == 'all-parts':
        pad = 90 * MIB
        workbook(path,
                 sheet=lambda part: write_repeated(part, SHEET_HEAD + BOOK_ROWS, '<x/>', pad, SHEET_TAIL),
                 strings=lambda part: write_repeated(part, SST_HEAD + '<si><t>s</t></si>', '<x/>', pad, SST_TAIL),
                 styles=lambda part: write_repeated(part, STYLES[:-len('</styleSheet>')], '<x/>', pad,
                                                    '</styleSheet>'))
    elif kind == 'entity-bomb':
        doctype = ('<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">'
                   + ''.join('<!ENTITY %s "%s">' % (chr(ord('b') + i), ('&%s;' % chr(ord('a') + i)) * 10)
                             for i in range(8))
                   + ']>')

        def bomb(part):
            part.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' + doctype
                        + '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
                        + '<row r="4">' + inline('C4', '901') + inline('D4', '&i;') + '</row>'
                        + SHEET_TAIL).encode())
        workbook(path, sheet=bomb)
    elif kind == 'long-cells':
        text = 'x' * 100000

        def long_rows(part):
            part.write((SHEET_HEAD + ''.join(
                '<row r="%d">' % r + inline('C%d' % r, '90%d' % r) + ''.join(
                    inline('%s%d' % (chr(ord('D') + i), r), text) for i in range(21)) + '</row>'
                for r in (4, 5)) + SHEET_TAIL).encode())
        workbook(path, sheet=long_rows)
    elif kind == 'bad-checksum':
        workbook(path, stored=True)
        with open(path, 'rb') as f:
            data = f.read()
        with open(path, 'wb') as f:
            f.write(data.replace(b'<t>First</t>', b'<t>Firsu</t>'))
    elif kind == 'understated-sheet':
        workbook(path, sheet=empty_rows(1024 * MIB))
        declare_sizes(path, {'xl/worksheets/sheet1.xml': 90 * MIB})
    elif kind == 'declared-big-sheet':
        workbook(path)
        declare_sizes(path, {'xl/worksheets/sheet1.xml': 200 * MIB})
    elif kind == 'declared-big-parts':
        workbook(path)
        declare_sizes(path, {'xl/worksheets/sheet1.xml': 90 * MIB, 'xl/sharedStrings.xml': 80 * MIB})
    else:
        sys.exit('unknown kind ' + kind)


main()
