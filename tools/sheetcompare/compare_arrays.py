#!/usr/bin/python3
# Works the formulas of the worksheet's array test out in LibreOffice and Gnumeric (headless) and
# records their figures beside each formula, the fixture tests/sheet/fixtures/formula_arrays.tsv
# that the test compares the worksheet with. Neither program is needed to run the test; this is run
# by hand where both are installed:
#   KELVANE_WRITE_FORMULAS=/tmp/formulas.txt build/bin/sheet_core_tests --gtest_filter='FormulaArrays.Generated*'
#   tools/sheetcompare/compare_arrays.py /tmp/formulas.txt tests/sheet/fixtures/formula_arrays.tsv
# The data is the test's A1:D8; each formula stands in column J, those written {=...} as one-cell
# array formulas. A logical value LibreOffice writes as 1 or 0 is recorded as TRUE or FALSE.
import csv
import html
import os
import subprocess
import sys
import tempfile
import zipfile

DATA = [[34, 10, 1, 10], [2, 20, 2, 20], [3, 30, -3, 30], [4, 40, 4, 5],
        [5, 0, 5, 7], [6, 60, 6, 6], [7, 70, 0, 4], [8, 80, 8, 5]]


def cell_xml(ref, formula):
    if formula.startswith("{="):
        return f'<c r="{ref}"><f t="array" ref="{ref}">{html.escape(formula[2:-1])}</f></c>'
    return f'<c r="{ref}"><f>{html.escape(formula[1:])}</f></c>'


def write_book(path, formulas):
    rows = {}
    for r, line in enumerate(DATA, start=1):
        rows[r] = ''.join(f'<c r="{"ABCD"[c]}{r}"><v>{v}</v></c>' for c, v in enumerate(line))
    for k, f in enumerate(formulas, start=1):
        rows[k] = rows.get(k, '') + cell_xml(f"J{k}", f)
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' +
             ''.join(f'<row r="{r}">{rows[r]}</row>' for r in sorted(rows)) + '</sheetData></worksheet>')
    ns = 'http://schemas.openxmlformats.org'
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   f'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="{ns}/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
        z.writestr('_rels/.rels', f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{ns}/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{ns}/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr('xl/workbook.xml', f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{ns}/spreadsheetml/2006/main" '
                   f'xmlns:r="{ns}/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels', f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{ns}/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{ns}/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        z.writestr('xl/worksheets/sheet1.xml', sheet)


def column_j(path):
    with open(path, newline='') as f:
        return [row[9] if len(row) > 9 else '' for row in csv.reader(f)]


def main():
    formulas = [line.rstrip('\n') for line in open(sys.argv[1]) if line.strip()]
    with tempfile.TemporaryDirectory() as tmp:
        book = os.path.join(tmp, 'arrays.xlsx')
        write_book(book, formulas)
        # A profile of its own, so that a LibreOffice already running elsewhere is not asked.
        subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(tmp, 'profile'), '--headless', '--convert-to',
                        'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false', '--outdir', tmp, book],
                       check=True, capture_output=True)
        subprocess.run(['ssconvert', '--recalc', book, os.path.join(tmp, 'gnumeric.csv')], check=True, capture_output=True)
        lo = column_j(os.path.join(tmp, 'arrays.csv'))
        gn = column_j(os.path.join(tmp, 'gnumeric.csv'))
    with open(sys.argv[2], 'w') as out:
        for k, f in enumerate(formulas):
            a = lo[k] if k < len(lo) else ''
            if f.startswith('{=AND(') and a in ('0', '1'):
                a = 'TRUE' if a == '1' else 'FALSE'
            b = gn[k] if k < len(gn) else ''
            out.write(f'{f}\t{a}\t{b}\n')


if __name__ == '__main__':
    main()
