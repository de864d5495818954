#!/usr/bin/env python3
"""Writes the data files of the R640 configurator from the tables beside this script.

Reads (tab-separated UTF-8 text, one header line, in this folder):
  names.tsv   per parameter code: the family it applies to (1, 2, or empty for both; a
              family's own row wins), the factory setting (a number, written in the
              decimals the link reads; the codes of FIXED give their text as it stands)
              and the name. Every entry of both families needs a row. Only 10-00's name
              holds a comma: the parameter list's CSV files do not quote names, and
              their import mends that one line.

Writes (into ../data, or into the folder given with --out):
  PARAM.DAT        first-family definitions: "GG-NN name@factory$set*rest", "#name" closes a group
  PARAMS.DAT       second-family definitions, same grammar
  IntialParam.DAT  21 lines "key:value,..." (lines 0-8 one value per model, 9-20 one per
                   second-family model), then "END"; the values follow each model's voltage
                   class and motor (MOTORS)
  M7-6300.SPE      model list: "TYPE:name;" lines, each followed by its capacity line

Each group holds the parameters the drive link reads, in its order: the layout below is the
transfer's, so a definition file and the link cannot drift apart. The factory values are the
50 Hz settings of a middle model; the model-dependent ones are replaced by IntialParam.DAT and
the base-frequency ones by the program. Files are UTF-8 with LF line ends, the same on every run.

  generate.py            write the files
  generate.py --check    generate into a temporary folder, check them, and fail when a shipped
                         file differs from the generated one
"""

import argparse
import csv
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_OUT = HERE.parent / "data"

GROUP_NAMES = [
    "00 Basic Parameters", "01 V/F Control", "02 Motor Parameters", "03 Digital Inputs and Outputs",
    "04 Analog Inputs and Outputs", "05 Multi-Speed", "06 Auto Run", "07 Start and Stop",
    "08 Protection", "09 Communication", "10 PID Control", "11 Auxiliary Settings", "12 Display",
    "13 Drive Information",
]

# Parameter numbers of each group, per family, in entry order (as the link reads them).
def numbers(spec):
    out = []
    for part in spec.split(","):
        first, _, last = part.partition("-")
        out.extend(range(int(first), int(last or first) + 1))
    return out

LAYOUT = {
    1: ["1-20", "0-11", "0-4", "0-4,6-9,11,13-19", "0-15", "0-8,17-32", "0-7,16-23,32-39", "0-9",
        "0-11", "0-9", "0-22", "0-11", "0-5", "0-8"],
    2: ["0-20", "0-18", "0-9,13-19", "0-4,6-9,11,13-21", "0-15", "0-8,17-32", "0-7,16-23,32-39", "0-9",
        "0-18", "0-10", "0-22", "0-11,13-20", "0-5", "0-8"],
}
EXPECTED_COUNTS = {
    1: [20, 12, 5, 17, 16, 25, 24, 10, 12, 10, 23, 12, 6, 9],
    2: [21, 19, 17, 19, 16, 25, 24, 10, 19, 11, 23, 20, 6, 9],
}

# Decimals of the texts the link reads (by code); digit forms by code; everything else whole.
DECIMALS = {}
for codes, places in [
    ("00-08,00-11,00-12,00-13,00-18,01-02,01-04,01-06,01-08,01-11,01-18,03-06,03-13,03-14,03-17,03-18,"
     "05-01,05-02,05-03,05-04,05-05,05-06,05-07,05-08,06-01,06-02,06-03,06-04,06-05,06-06,06-07,07-06,"
     "08-11,10-04,10-07,10-17,10-19,11-08,11-09,11-10,11-11,11-15", 2),
    ("00-14,00-15,00-16,00-17,00-19,00-20,01-01,01-03,01-05,01-07,01-09,01-10,01-12,01-15,01-16,"
     "02-00,02-01,02-02,02-04,02-05,02-06,03-15,03-16,03-20,03-21,07-01,07-05,07-08,08-04,08-10,"
     "08-13,08-14,08-15,08-16,08-17,08-18,09-06,10-02,10-05,10-06,10-10,10-13,10-18,10-20,11-04,"
     "11-05,11-06,11-07,11-14", 1),
    ("13-01", 3),
]:
    for code in codes.split(","):
        DECIMALS[code] = places
for g in range(17, 33):
    DECIMALS["05-%02d" % g] = 1
for g in range(16, 24):
    DECIMALS["06-%02d" % g] = 1
# Where the families read a code in different decimals: the first family reads
# 08-10 and 08-11 with one decimal, the second reads 08-10 (an action) whole.
FAMILY_DECIMALS = {(1, "08-11"): 1, (2, "08-10"): 0}
FIXED = {"03-09": "00000", "08-00": "00000", "12-00": "00000", "12-05": "-----", "13-07": "00000",
         "13-08": "0000"}
# The same for one family: the second reads 08-05 as three bit digits.
FAMILY_FIXED = {(2, "08-05")}

# Column order of IntialParam.DAT: the model table's.
MODELS = [
    (1102, "R640-1P2-Hxx", "1P2"), (1105, "R640-1P5-Hxx", "1P5"), (101, "R640-101-Hxx", "101"),
    (1202, "R640-2P2-Hxx", "2P2"), (1205, "R640-2P5-Hxx", "2P5"), (201, "R640-201-Hxx", "201"),
    (202, "R640-202-Hxx", "202"), (203, "R640-203-Hxx", "203"), (401, "R640-401-Hxx", "401"),
    (402, "R640-402-Hxx", "402"), (403, "R640-403-Hxx", "403"),
    (17826894, "R640-1P2-SHxx", "1P2"), (17826897, "R640-1P5-SHxx", "1P5"),
    (17825893, "R640-101-SHxx", "101"), (17826994, "M7-6300-E2P2", "2P2"),
    (17826997, "M7-6300-E2P5", "2P5"), (17826999, "R640-2P7-SHxx", "2P7"),
    (17825993, "M7-6300-E201", "201"), (17825994, "M7-6300-E202", "202"),
    (17825995, "M7-6300-E203", "203"), (17825997, "R640-205-SHxx", "205"),
    (17826000, "R640-208-SHxx", "208"), (17826002, "R640-210-SHxx", "210"),
    (17826193, "M7-6300-E401", "401"), (17826194, "M7-6300-E402", "402"),
    (17826195, "M7-6300-E403", "403"), (17826197, "M7-6300-E405", "405"),
    (17826200, "M7-6300-E408", "408"), (17826202, "M7-6300-E410", "410"),
    (17826207, "M7-6300-E415", "415"),
]
# Lines of IntialParam.DAT: their target parameter (first-family code where both families).
INITIAL_KEYS = ["01-01", "01-05", "01-07", "01-09", "02-00", "02-01", "02-04", "08-04", "11-14", "01-14",
                "02-05", "02-08", "02-09", "02-13", "02-16", "03-20", "03-21", "07-07", "08-01", "08-02",
                "08-03"]

# The motor of each capacity: rated power (kW), no-load and rated current (A), stator and rotor
# resistance. The currents lie inside the ranges the motor page allows for the capacity.
MOTORS = {
    "1P2": (0.2, 0.6, 1.6, 420, 340), "1P5": (0.4, 1.0, 2.5, 250, 200), "2P2": (0.2, 0.6, 1.6, 420, 340),
    "2P5": (0.4, 1.0, 2.5, 250, 200), "2P7": (0.6, 1.2, 3.0, 180, 150), "101": (0.8, 1.7, 4.2, 120, 100),
    "201": (0.8, 1.7, 4.2, 120, 100), "202": (1.5, 3.0, 7.5, 60, 50), "203": (2.2, 4.4, 11.0, 40, 32),
    "205": (3.7, 6.8, 17.0, 22, 18), "208": (5.5, 10.0, 25.0, 14, 11), "210": (7.5, 13.2, 33.0, 10, 8),
    "401": (0.8, 0.8, 2.0, 360, 290), "402": (1.5, 1.5, 3.8, 180, 145), "403": (2.2, 2.2, 5.4, 120, 96),
    "405": (3.7, 3.4, 8.5, 66, 53), "408": (5.5, 5.0, 12.5, 42, 34), "410": (7.5, 6.2, 15.5, 30, 24),
    "415": (11.0, 9.2, 23.0, 18, 14),
}


def load_names():
    """(code, family) -> (factory, name); a row without a family stands for both."""
    table = {}
    with open(HERE / "names.tsv", encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            for family in ([int(row["family"])] if row["family"] else [1, 2]):
                if row["family"] or (row["code"], family) not in table:
                    table[(row["code"], family)] = (row["factory"], row["name"])
    return table


def number_text(code, value, family=None):
    if code in FIXED or (family, code) in FAMILY_FIXED:
        return value
    return "%.*f" % (FAMILY_DECIMALS.get((family, code), DECIMALS.get(code, 0)), float(value))


def family_codes(family):
    return ["%02d-%02d" % (group, number) for group, spec in enumerate(LAYOUT[family]) for number in numbers(spec)]


def definition_lines(family, names):
    lines = []
    for group, spec in enumerate(LAYOUT[family]):
        for number in numbers(spec):
            code = "%02d-%02d" % (group, number)
            factory, name = names[(code, family)]
            value = number_text(code, factory, family)
            lines.append("%s %s@%s$%s*" % (code, name, value, value))
        lines.append("#" + GROUP_NAMES[group])
    return lines


def is_400v(capacity):
    return capacity.startswith("4")


def small_drive(capacity):
    # The drives whose DC braking current stops at 20 % (the start page's bound).
    return capacity in ("1P2", "1P5", "2P2", "2P5", "2P7", "101", "201", "202", "203", "401", "402", "403")


def initial_value(line, capacity):
    """The value of one line of IntialParam.DAT for one model, as the target's text."""
    high = is_400v(capacity)
    kw, no_load, rated, stator, rotor = MOTORS[capacity]
    big = kw > 2.2
    value = [
        380.0 if high else 220.0,  # 01-01 maximum output voltage
        50.0, 20.0, 4.0,  # 01-05, 01-07, 01-09 curve voltages (first family)
        no_load, rated,  # 02-00, 02-01
        380.0 if high else 220.0,  # 02-04 motor rated voltage
        760.0 if high else 380.0,  # 08-04 over-voltage prevention level
        760.0 if high else 380.0,  # 11-14 regeneration avoidance level
        10 if big else 20,  # 01-14 torque compensation gain
        kw, stator, rotor,  # 02-05, 02-08, 02-09
        80 if big else 100, 100,  # 02-13 speed loop gain, 02-16 excitation current gain
        760.0 if high else 380.0, 740.0 if high else 360.0,  # 03-20, 03-21 braking unit levels
        10 if small_drive(capacity) else 30,  # 07-07 DC braking current
        150 if big else 170, 150 if big else 170, 140 if big else 160,  # 08-01 .. 08-03
    ][line]
    return number_text(INITIAL_KEYS[line], value)


def initial_line(line, key):
    models = MODELS if line <= 8 else MODELS[11:]
    texts = []
    for index, (_, _, capacity) in enumerate(models):
        text = initial_value(line, capacity)
        # The curve voltages of the second family follow its lower curve points.
        if line in (1, 2, 3) and index >= 11:
            big = MOTORS[capacity][0] > 2.2
            text = number_text(key, {1: 8.0 if big else 10.0, 2: 8.0 if big else 10.0, 3: 5.0 if big else 6.0}[line])
        texts.append(text)
    return "%s:%s" % (key, ",".join(texts))


def initial_lines():
    return [initial_line(line, key) for line, key in enumerate(INITIAL_KEYS)] + ["END"]


def model_lines():
    lines = []
    for code, name, capacity in MODELS:
        lines.append("TYPE:%s;" % name)
        lines.append("Capacity: %s" % capacity)
    return lines


def write_all(out):
    names = load_names()
    problems = check_names(names)
    if problems:
        raise SystemExit("\n".join(problems))
    files = {
        "PARAM.DAT": definition_lines(1, names),
        "PARAMS.DAT": definition_lines(2, names),
        "IntialParam.DAT": initial_lines(),
        "M7-6300.SPE": model_lines(),
    }
    for name, lines in files.items():
        (out / name).write_text("\n".join(lines) + "\n", encoding="utf-8", newline="\n")
    return files


def check_names(names):
    problems = []
    used = set()
    for family in (1, 2):
        for code in family_codes(family):
            if (code, family) not in names:
                problems.append("names.tsv: no name for %s of family %d" % (code, family))
            used.add((code, family))
    for key in sorted(set(names) - used):
        problems.append("names.tsv: %s is no entry of family %d" % key)
    return problems


def check(files):
    problems = []
    for family, name in ((1, "PARAM.DAT"), (2, "PARAMS.DAT")):
        counts, count = [], 0
        for line in files[name]:
            if line.startswith("#"):
                counts.append(count)
                count = 0
            else:
                count += 1
        if counts != EXPECTED_COUNTS[family]:
            problems.append("%s: entries per group %s, the link needs %s" % (name, counts, EXPECTED_COUNTS[family]))
        if not any(line.startswith("10-00 ") and line.split("@")[0].count(",") == 1 for line in files[name]):
            problems.append("%s: the name of 10-00 must hold one comma" % name)
        # The parameter list's CSV files do not quote names: an import mends 10-00's comma only.
        for line in files[name]:
            if "," in line.split("@")[0] and not line.startswith(("10-00 ", "#")):
                problems.append("%s: the name of %s holds a comma" % (name, line[:5]))
        if not any(line.startswith("10-15 ") and len(line.split("@")[0]) >= 80 for line in files[name]):
            problems.append("%s: the text of 10-15 must have 80 characters or more" % name)
    initial = files["IntialParam.DAT"]
    if len(initial) != 22 or initial[-1] != "END":
        problems.append("IntialParam.DAT: 21 lines and END expected")
        return problems
    # What the pages demand of a model's values with one another: the no-load current below the
    # rated current (02-00 < 02-01), the curve voltages falling (01-05 >= 01-07 >= 01-09).
    columns = [[float(v) for v in line.split(":", 1)[1].split(",")] for line in initial[:-1]]
    for c, (_, name, _) in enumerate(MODELS):
        if not columns[4][c] < columns[5][c]:
            problems.append("IntialParam.DAT: %s has a no-load current not below its rated current" % name)
        if not columns[1][c] >= columns[2][c] >= columns[3][c]:
            problems.append("IntialParam.DAT: the curve voltages of %s do not fall" % name)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT)
    args = parser.parse_args()
    if not args.check:
        args.out.mkdir(parents=True, exist_ok=True)
        write_all(args.out)
        return 0
    with tempfile.TemporaryDirectory() as folder:
        files = write_all(Path(folder))
        problems = check(files)
        for name in files:
            shipped = DEFAULT_OUT / name
            if not shipped.exists() or shipped.read_bytes() != (Path(folder) / name).read_bytes():
                problems.append("%s differs from the generated file: run generate.py" % name)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
