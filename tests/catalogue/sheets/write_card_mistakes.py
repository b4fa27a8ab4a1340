# Writes a card sheet with the mistakes a librarian makes when typing one: a good card in row 4, a
# blank row 5, a row 6 without a card number, a good card in row 7, a card number typed with the
# letter O in row 8, and a good card in row 9.
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
headers = ['Sr. No.', 'Card No.', 'Group', 'Roll No', 'Name', 'FatherName', 'Address', 'City/Village',
           'Distt', 'Contact No. 1', 'Contact No. 2', 'Remarks']
for i, h in enumerate(headers, start=1):
    ws.cell(row=3, column=i, value=h)
rows = {
    4: [1, 501, 'Class 10', 'R-1', 'Asha'],
    6: [3, None, 'Class 10', 'R-3', 'Binu'],
    7: [4, 502, 'Class 10', 'R-4', 'Chand'],
    8: [5, '5O3', 'Class 10', 'R-5', 'Dev'],
    9: [6, 504, 'Class 10', 'R-6', 'Esha'],
}
for r, values in rows.items():
    for c, v in enumerate(values, start=1):
        if v is not None:
            ws.cell(row=r, column=c, value=v)
wb.save(sys.argv[1])
