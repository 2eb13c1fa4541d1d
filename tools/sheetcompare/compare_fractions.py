#!/usr/bin/python3
# Works fraction formats out in LibreOffice and Gnumeric (headless) through TEXT and records the
# texts both give in tests/sheet/fixtures/fraction_formats.tsv (value, format, LibreOffice's text,
# Gnumeric's text), which the worksheet's number-format test compares with. Run by hand where both
# programs are installed:
#   tools/sheetcompare/compare_fractions.py tests/sheet/fixtures/fraction_formats.tsv
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_arrays  # noqa: E402

WHOLE = ["#", "0", "?", ""]
NUMERATOR = ["?", "#", "0", "??", "#?"]
DENOMINATOR = ["?", "#", "0", "??", "0?", "#0", "?0", "4", "10", "100"]
AFTER = ["", " x"]
VALUES = ["0", "0.25", "2", "2.5", "-0.3", "0.3333333333333333", "7.875", "0.999"]


def main(out_path):
    cases = []
    for w in WHOLE:
        for n in NUMERATOR:
            for d in DENOMINATOR:
                for a in AFTER:
                    code = (w + " " if w else "") + n + "/" + d + a
                    cases += [(v, code) for v in VALUES]
    with tempfile.TemporaryDirectory() as tmp:
        listed = os.path.join(tmp, 'formulas.txt')
        with open(listed, 'w') as f:
            for v, code in cases:
                f.write(f'="["&TEXT({v},"{code}")&"]"\n')
        recorded = os.path.join(tmp, 'recorded.tsv')
        sys.argv = [sys.argv[0], listed, recorded]
        compare_arrays.main()
        rows = [line.rstrip('\n').split('\t') for line in open(recorded)]
    with open(out_path, 'w') as out:
        for (v, code), row in zip(cases, rows):
            lo, gn = row[1], row[2]
            out.write(f'{v}\t{code}\t{lo[1:-1] if lo.startswith("[") else lo}\t{gn[1:-1] if gn.startswith("[") else gn}\n')


if __name__ == '__main__':
    main(sys.argv[1])
