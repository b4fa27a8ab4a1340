# Writes a card sheet the way a librarian would fill one in a spreadsheet program: numbers as
# numbers, a blank row in the middle, a group name in another letter case and one that does not exist.
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws['B1'] = 'Typed by hand'
headers = ['Sr. No.', 'Card No.', 'Group', 'Roll No', 'Name', 'FatherName', 'Address', 'City/Village',
           'Distt', 'Contact No. 1', 'Contact No. 2', 'Remarks']
for i, h in enumerate(headers, start=1):
    ws.cell(row=3, column=i, value=h)
rows = [
    [1, 501, 'class 10', 'R-1', "D'Souza", 'Ivan', '1 Hill Rd', 'Shimla', 'Shimla', 9814000001, None, 'new'],
    None,
    [2, 502, 'Staff', None, 'Gita', None, None, None, None, None, None, None],
    [3, 503, 'Alumni', 'R-3', 'Hari', None, None, None, None, None, None, None],
]
r = 4
for row in rows:
    if row:
        for c, v in enumerate(row, start=1):
            if v is not None:
                ws.cell(row=r, column=c, value=v)
    r += 1
# A row number alone in column A counts as blank.
ws.cell(row=r, column=1, value=4)
wb.save(sys.argv[1])
