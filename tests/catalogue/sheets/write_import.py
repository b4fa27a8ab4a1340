# Writes a book sheet as a librarian might type it: no title rows, the header in row 3, a date
# cell, number cells, a blank row, a row without an accession number, duplicates and a "Rs 40" cost.
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
headers = ["Sr. No.", "Date", "AccessionNo", "Title", "Author", "Subject", "Publisher", "Edition", "Year",
           "Pages", "Vol", "Source", "BillNo", "Cost", "Class", "BookNo", "WithdrawlNo", "Remarks",
           "Location", "Topic", "ISBN", "Barcode", "Category", "Stream"]
for c, h in enumerate(headers, start=1):
    ws.cell(row=3, column=c, value=h)
def book(row, values):
    for c, v in values.items():
        ws.cell(row=row, column=c, value=v)
book(4, {1: 1, 2: datetime.date(2024, 1, 5), 3: 501, 4: "Optics", 5: "Ghatak", 9: 2019, 10: 320, 14: 250.5,
         19: "Rack 4", 22: "B501"})
book(5, {1: 2, 2: "12-Feb-24", 3: "502A", 4: "Heat", 14: "Rs 40", 18: "gift"})
# row 6 blank
book(7, {1: 4, 4: "No accession here"})
book(8, {1: 5, 3: "OLD-1", 4: "Already in the company"})
book(9, {1: 6, 3: "502a", 4: "Same accession as row 5, other case"})
book(10, {1: 7, 3: "503", 4: "Last", 14: "12.50 only"})
book(11, {1: 8, 3: "504", 4: "Past the To row"})
wb.save(sys.argv[1])
