# Writes a workbook whose first sheet starts at row 3 and holds every kind of cell openpyxl
# writes, behind a second sheet that must not be read.
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Books'
ws['B3'] = 'Title'
ws['C3'] = 'Cost'
ws['B4'] = 'Ünïcode & <tags>'
ws['C4'] = 250.5
ws['D4'] = 40
ws['E4'] = True
ws['F4'] = False
ws['G4'] = datetime.date(2024, 1, 5)
ws['H4'] = datetime.datetime(2023, 12, 31, 14, 30)
ws['H4'].number_format = 'dd/mm/yyyy hh:mm'
ws['I4'] = 1234567890123
ws['J4'] = 0.1
ws['K4'] = 42
ws['K4'].number_format = '0.00'
ws['L4'] = '=1+1'
ws['B6'] = 'after a blank row'
ws['AB7'] = 'far column'
other = wb.create_sheet('Other')
other['A1'] = 'not read'
wb.move_sheet('Other', offset=0)
wb.active = 1
wb.move_sheet('Books', offset=-1)
wb.save(sys.argv[1])
