#!/usr/bin/env python3
"""Writes the data files of the Q730 configurator from the tables beside this script.

Reads (tab-separated UTF-8 text, one header line, in this folder):
  groups.tsv           the 24 parameter groups in table order (00 to 18, 20 to 24) and their names
  params.tsv           one row per parameter entry: group, position, code, name, format, factory
                       value, set value (empty: the factory value), origin of the factory value, rest
  models.tsv           the 44 model codes: name, voltage class, motor size and motor data
  initial_records.tsv  the 54 initial-value records: key (the target parameter) and the rule that
                       gives each model's value

Writes (into ../data, or into the folder given with --out):
  PARAM.DAT            parameter definition file: "code name@factory$set*rest" lines, "#name" closes a group
  IntialParam.DAT      initial values: "key:value,value,..." with one value per model code, then "END"
  M7-H4100.SPE         model list of the model select dialog: "TYPE:name;" lines, each followed by its
                       description lines

Every file is UTF-8 with LF line ends and is written the same way on every run. The format column
names the text a drive read produces for that entry ("%.1f", "%d", "hex", "code", "digits", ...);
"freq", "sel", "dec" and "dec4" follow the factory values of 01-02, 23-20 and 10-34 as the drive does.

  generate.py            write the files
  generate.py --check    write them into a temporary folder, check the tables and the files, and
                         fail when a shipped file differs from the generated one
"""

import argparse
import math
import re
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal, InvalidOperation
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_OUT = HERE.parent / "data"
PARAM_FILE, INITIAL_FILE, MODEL_FILE = "PARAM.DAT", "IntialParam.DAT", "M7-H4100.SPE"

# Parameters of each group in the order the transfer routines address their entries.
TRANSFER_LAYOUT = {
    "00": "0-26,28,32-36,41-56", "01": "0,2-15", "02": "0-1,3-7,9-13,15-19,33-34",
    "03": "0-5,8-19,27,30-34,37-52", "04": "0-3,5-8,11-13,16-20", "05": "0-48", "06": "0-47",
    "07": "0-2,4-9,13-16,18-30,32-36,42-44", "08": "0-3,5-10,13-25,30,35-39,42-43,45", "09": "0-10",
    "10": "0-20,22-41,44-46", "11": "0-13,18-24,28-48,51,54-56,58-73",
    "12": "0-5,11-29,36-41,43,45-64,67-77,79-80", "13": "0-15,21-50", "14": "0-47", "15": "0-32",
    "16": "0-37", "17": "0-6,8-14", "18": "0-6", "20": "0-4,7-18,33-35", "21": "5-8",
    "22": "0-7,9-18,21-23,25,27-29", "23": "0-20,22-31,34-39,41-60,66-73", "24": "0-16",
}
GROUP_ORDER = ["%02d" % g for g in list(range(19)) + list(range(20, 25))]
MODEL_CODES = list(range(1, 19)) + list(range(33, 59))

# Where the program puts the 54 initial-value records: ("pos", group, first position) or
# ("code", group, parameter number) for "the entry of GG-NN"; each start fills `count` entries.
INITIAL_TARGETS = [
    ("code", "00", 14, 4), ("code", "00", 19, 6), ("pos", "01", 2, 1), ("pos", "01", 6, 1),
    ("pos", "01", 8, 1), ("pos", "01", 12, 2), ("pos", "02", 0, 5), ("pos", "02", 7, 10),
    ("pos", "07", 9, 1), ("pos", "07", 13, 1), ("pos", "07", 18, 1), ("pos", "08", 2, 1),
    ("pos", "11", 1, 1), ("pos", "11", 20, 1), ("pos", "11", 23, 2), ("code", "11", 38, 2),
    ("code", "11", 48, 1), ("code", "11", 65, 1), ("pos", "13", 0, 1), ("pos", "17", 1, 3),
    ("code", "17", 5, 1), ("code", "17", 8, 2), ("pos", "22", 0, 3), ("code", "23", 26, 2),
]

# Texts the program writes into these entries by voltage class when it opens a project; a new
# project must start from the same texts.
VOLTAGE_CLASS_DEFAULTS = {
    ("01", 2): ("220.0", "440.0"), ("01", 4): ("0.0", "0.0"), ("01", 6): ("14.0", "28.0"),
    ("01", 8): ("7.5", "15.0"), ("01", 12): ("220.0", "440.0"), ("01", 13): ("220.0", "440.0"),
    ("02", 3): ("220.0", "440.0"), ("07", 9): ("190", "380"), ("08", 2): ("395", "790"),
    ("11", 41): ("200", "400"), ("17", 3): ("220.0", "440.0"), ("22", 1): ("220.0", "440.0"),
}

ORIGINS = {"given", "class", "init", "low", "zero", "chosen"}
SPECIAL_FORMATS = {
    "hex": r"[0-9A-F]+", "code": r"\d\d-\d\d", "digits": r"\d{4,}", "bits8": r"[01]{8}",
    "status": r"[01]{3}0 [01]{8}", "fault": r"\d+:\S.*", "drive": r"[24]\d{2,3}",
    "date": r"\d\d\.\d\d\.\d\d", "time": r"\d{2,3}:\d\d",
}
FIXED_FORMAT = re.compile(r"%\.([1-4])f$")
# Characters that would change how a reader cuts a line, or break the CSV export of code and value.
FORBIDDEN_IN_TEXT = set("@$*#!,\t\r\n")
FORBIDDEN_IN_REST = set("#!,\t\r\n")


class DataError(Exception):
    pass


def fail(message):
    raise DataError(message)


def expand_numbers(layout):
    numbers = []
    for part in layout.split(","):
        first, _, last = part.partition("-")
        numbers.extend(range(int(first), int(last or first) + 1))
    return numbers


def read_tsv(name):
    lines = (HERE / name).read_text(encoding="utf-8").splitlines()
    header = lines[0].split("\t")
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        if len(cells) != len(header):
            fail("%s line %d: %d cells, expected %d" % (name, number, len(cells), len(header)))
        rows.append(dict(zip(header, cells), line=number))
    return rows


# ---------------------------------------------------------------- value texts

def decimal_of(text, where):
    try:
        return Decimal(text)
    except InvalidOperation:
        fail("%s: %r is not a number" % (where, text))


def format_value(fmt, value, where, rounding=False):
    """The text of `value` in format `fmt`. Table values must already have the format's decimals;
    computed values (rounding=True) are rounded half up, floats as printf rounds them."""
    if fmt in SPECIAL_FORMATS:
        if not re.fullmatch(SPECIAL_FORMATS[fmt], str(value)):
            fail("%s: %r does not have the %s form" % (where, value, fmt))
        return str(value)
    if fmt in ("%d", "%.5d"):
        number = decimal_of(str(value), where)
        if number != number.to_integral_value():
            fail("%s: %r is not a whole number" % (where, value))
        return fmt % int(number)
    match = FIXED_FORMAT.match(fmt)
    if not match:
        fail("%s: unknown format %r" % (where, fmt))
    places = int(match.group(1))
    if isinstance(value, float):
        return "%.*f" % (places, value)
    number = decimal_of(str(value), where)
    quantum = Decimal(1).scaleb(-places)
    text = str(number.quantize(quantum, rounding=ROUND_HALF_UP))
    if not rounding and Decimal(text) != number:
        fail("%s: %r has more decimals than %s" % (where, value, fmt))
    return text


def resolve_formats(params):
    """Replaces the formats that depend on other parameters by the concrete format."""
    factory = {p["code"]: p["factory"] for p in params}
    freq = "%.1f" if Decimal(factory["01-02"]) * 10 > 3000 else "%.2f"
    sel = "%d" if Decimal(factory["23-20"]) != 0 else "%.2f"
    places = int(factory["10-34"])
    if not 0 <= places <= 4:
        fail("10-34 factory value %s is not a number of decimals 0 to 4" % places)
    dec = "%d" if places == 0 else "%%.%df" % places
    dec4 = "%%.%df" % places if places in (1, 2, 3) else "%.4f"
    resolved = {"freq": freq, "sel": sel, "dec": dec, "dec4": dec4}
    for p in params:
        p["fmt"] = resolved.get(p["format"], p["format"])


def parse_range(rest, voltage_class):
    """(low, high) of a numeric range text "lo~hi" with an optional "(400 V: lo~hi)", else None."""
    match = re.fullmatch(r"(-?[\d.]+)~(-?[\d.]+)(?: \(400 V: (-?[\d.]+)~(-?[\d.]+)\))?", rest)
    if not match:
        return None
    if voltage_class == "400" and match.group(3):
        return Decimal(match.group(3)), Decimal(match.group(4))
    return Decimal(match.group(1)), Decimal(match.group(2))


def check_in_range(param, text, voltage_class, where):
    if param["fmt"] in SPECIAL_FORMATS:
        return
    bounds = parse_range(param["rest"], voltage_class)
    if bounds and not bounds[0] <= Decimal(text) <= bounds[1]:
        fail("%s: %s lies outside %s" % (where, text, param["rest"]))


# ---------------------------------------------------------------- tables

def load_groups():
    groups = read_tsv("groups.tsv")
    if [g["group"] for g in groups] != GROUP_ORDER:
        fail("groups.tsv must list the groups 00 to 18 and 20 to 24 in that order")
    for index, g in enumerate(groups):
        if int(g["index"]) != index or not g["name"] or set(g["name"]) & set("\t\r\n"):
            fail("groups.tsv line %d: bad index or name" % g["line"])
    return groups


def load_params():
    params = read_tsv("params.tsv")
    by_group = {g: [p for p in params if p["group"] == g] for g in GROUP_ORDER}
    if sum(len(v) for v in by_group.values()) != len(params):
        fail("params.tsv holds rows of a group that does not exist")
    if [p["group"] for p in params] != [g for g in GROUP_ORDER for _ in by_group[g]]:
        fail("params.tsv: the rows of each group must stand together, groups in table order")
    for group, rows in by_group.items():
        expected = ["%s-%02d" % (group, n) for n in expand_numbers(TRANSFER_LAYOUT[group])]
        codes = [p["code"] for p in rows]
        if codes != expected:
            duplicate = sorted({c for c in codes if codes.count(c) > 1})
            missing = sorted(set(expected) - set(codes))
            extra = sorted(set(codes) - set(expected))
            fail("group %s: %d entries, the transfer routines address %d (duplicate %s, missing %s, "
                 "extra %s, or out of order)" % (group, len(codes), len(expected), duplicate, missing, extra))
        for position, p in enumerate(rows):
            if int(p["position"]) != position:
                fail("params.tsv line %d: position %s, expected %d" % (p["line"], p["position"], position))
    for p in params:
        check_param_row(p)
    resolve_formats(params)
    return params, by_group


def check_param_row(p):
    where = "params.tsv line %d (%s)" % (p["line"], p["code"])
    if not p["name"] or p["name"] != p["name"].strip() or set(p["name"]) & FORBIDDEN_IN_TEXT:
        fail("%s: the name is empty, padded or holds one of @ $ * # ! ," % where)
    for field in ("factory", "set"):
        if set(p[field]) & FORBIDDEN_IN_TEXT:
            fail("%s: the %s value holds one of @ $ * # ! ," % (where, field))
    if set(p["rest"]) & FORBIDDEN_IN_REST:
        fail("%s: the rest holds one of # ! ," % where)
    if p["origin"] not in ORIGINS:
        fail("%s: unknown origin %r" % (where, p["origin"]))
    if (p["factory"] == "INIT") != (p["origin"] == "init"):
        fail("%s: the factory value INIT and the origin init go together" % where)


def load_models():
    models = read_tsv("models.tsv")
    if [int(m["code"]) for m in models] != MODEL_CODES:
        fail("models.tsv must list the model codes 1 to 18 and 33 to 58 in that order")
    for m in models:
        code = int(m["code"])
        pattern = (r"Q730-2\d{3}-H3?" if code <= 18 else
                   "M7-\u041d4100-\\d{3}H" if code <= 46 else r"Q730-4\d{3}-H3")
        if not re.fullmatch(pattern, m["name"]):
            fail("models.tsv line %d: name %r does not fit model code %d" % (m["line"], m["name"], code))
        if m["voltage_class"] != ("200" if code <= 32 else "400"):
            fail("models.tsv line %d: voltage class of model code %d" % (m["line"], code))
    return models


# ---------------------------------------------------------------- initial values

def tier(hp, values):
    """values for motors up to 5, 30, 100 and above 100 HP."""
    for limit, value in zip((5, 30, 100), values):
        if hp <= limit:
            return value
    return values[3]


def rounded(value, places):
    return Decimal(repr(value)).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


def excitation_percent(m):
    return tier(m["hp_value"], ("40.0", "35.0", "30.0", "25.0"))


def no_load_current(m):
    # The product the drive read shows for 17-09: rated current x excitation % x 0.01.
    return float(m["motor_current"]) * float(excitation_percent(m)) * 0.01


def stator_resistance(m):
    ohm = tier(m["hp_value"], (0.05, 0.035, 0.025, 0.015)) * m["volts"] / float(m["motor_current"])
    return max(rounded(ohm, 3), Decimal("0.001"))


OMEGA = 2 * math.pi * 60


def leakage_inductance(m):
    # A leakage reactance of about 10 % of the motor's impedance, in mH.
    henry = 0.10 * m["volts"] / float(m["motor_current"]) / OMEGA
    return max(rounded(henry * 1000, 2), Decimal("0.01"))


def mutual_inductance(m):
    # The magnetising inductance that draws the no-load current at rated phase voltage, in mH.
    henry = m["volts"] / (math.sqrt(3) * float("%.2f" % no_load_current(m)) * OMEGA)
    return max(rounded(henry * 1000, 1), Decimal("0.1"))


def carrier_khz(m):
    hp = m["hp_value"]
    return "8" if hp <= 10 else "6" if hp <= 30 else "4" if hp <= 100 else "2"


def acceleration_time(m):
    hp = m["hp_value"]
    return "10.0" if hp <= 30 else "15.0" if hp <= 75 else "20.0" if hp <= 175 else "30.0"


# Rules of initial_records.tsv besides "const:value" and "class:200 V value/400 V value".
RULES = {
    "accel_time": acceleration_time,
    "motor_current": lambda m: m["motor_current"],
    "motor_power": lambda m: m["kw"],
    "rated_speed": lambda m: m["rated_speed"],
    "drive_code": lambda m: m["drive_code"],
    "excitation_percent": excitation_percent,
    "no_load_current": no_load_current,
    "core_loss": lambda m: tier(m["hp_value"], ("4.0", "3.0", "2.0", "1.5")),
    "stator_resistance": stator_resistance,
    "rotor_resistance": lambda m: max(rounded(float(stator_resistance(m)) * 0.8, 3), Decimal("0.001")),
    "leakage_inductance": leakage_inductance,
    "mutual_inductance": mutual_inductance,
    "base_block_time": lambda m: tier(m["hp_value"], ("0.5", "0.8", "1.2", "2.0")),
    "voltage_recovery_time": lambda m: tier(m["hp_value"], ("0.3", "0.5", "0.8", "1.0")),
    # 11-01 selects the fixed carrier frequencies 2 to 16 kHz by their own number.
    "carrier_index": carrier_khz,
    "carrier_khz": carrier_khz,
    "energy_coefficient": lambda m: rounded(float(m["kw"]) * 0.8, 2),
    "pm_motor_current": lambda m: rounded(float(m["motor_current"]) * 0.9, 1),
}


def rule_value(rule, m):
    if rule.startswith("const:"):
        return rule[6:]
    if rule.startswith("class:"):
        low, high = rule[6:].split("/")
        return low if m["voltage_class"] == "200" else high
    if rule not in RULES:
        fail("initial_records.tsv: unknown rule %r" % rule)
    return RULES[rule](m)


def presence(params):
    return {(p["group"], int(p["code"][3:])) for p in params}


def param_index(present, group, number):
    return sum(1 for n in range(number) if (group, n) in present)


def initial_target_codes(by_group, present):
    codes = []
    for kind, group, start, count in INITIAL_TARGETS:
        first = param_index(present, group, start) if kind == "code" else start
        for position in range(first, first + count):
            if position >= len(by_group[group]):
                fail("initial-value target: group %s has no position %d" % (group, position))
            codes.append(by_group[group][position]["code"])
    return codes


def build_initial_values(params, by_group, models):
    records = read_tsv("initial_records.tsv")
    targets = initial_target_codes(by_group, presence(params))
    if len(records) != 54 or len(targets) != 54:
        fail("initial_records.tsv must hold 54 records")
    param_of = {p["code"]: p for p in params}
    table = []
    for index, (record, target) in enumerate(zip(records, targets)):
        if int(record["record"]) != index or record["key"] != target:
            fail("initial_records.tsv line %d: record %d fills %s, not %s"
                 % (record["line"], index, target, record["key"]))
        param = param_of[target]
        if param["origin"] != "init":
            fail("params.tsv: %s is filled by the initial values; its origin must be init" % target)
        values = []
        for m in models:
            where = "initial value of %s for model code %s" % (target, m["code"])
            text = format_value(param["fmt"], rule_value(record["rule"], m), where, rounding=True)
            check_in_range(param, text, m["voltage_class"], where)
            values.append(text)
        table.append((record["key"], values))
    for p in params:
        if p["origin"] == "init" and p["code"] not in targets:
            fail("params.tsv: %s has the origin init but no initial-value record" % p["code"])
    return table


def prepare_models(models):
    for m in models:
        m["hp_value"] = float(m["hp"])
        m["volts"] = 220.0 if m["voltage_class"] == "200" else 440.0


# ---------------------------------------------------------------- files

def param_lines(groups, by_group, initial):
    first_model = {key: values[0] for key, values in initial}
    lines = []
    for g in groups:
        for p in by_group[g["group"]]:
            where = "params.tsv line %d (%s)" % (p["line"], p["code"])
            factory = first_model[p["code"]] if p["factory"] == "INIT" else \
                format_value(p["fmt"], p["factory"], where)
            setting = format_value(p["fmt"], p["set"], where) if p["set"] else factory
            for text in (factory, setting):
                check_in_range(p, text, "200", where)
            p["factory_text"], p["set_text"] = factory, setting
            lines.append("%s %s@%s$%s*%s" % (p["code"], p["name"], factory, setting, p["rest"]))
        lines.append("#" + g["name"])
    return lines


def initial_lines(initial):
    return ["%s:%s" % (key, ",".join(values)) for key, values in initial] + ["END"]


def model_lines(models):
    lines = []
    for m in models:
        lines.append("TYPE:%s;" % m["name"])
        lines.append("Voltage class: %s V" % m["voltage_class"])
        lines.append("Capacity: %s HP / %s kW" % (m["hp"], m["kw"].rstrip("0").rstrip(".")))
    return lines


def write_files(out_dir):
    groups, (params, by_group), models = load_groups(), load_params(), load_models()
    prepare_models(models)
    initial = build_initial_values(params, by_group, models)
    contents = {
        PARAM_FILE: param_lines(groups, by_group, initial),
        INITIAL_FILE: initial_lines(initial),
        MODEL_FILE: model_lines(models),
    }
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, lines in contents.items():
        (out_dir / name).write_bytes(("\n".join(lines) + "\n").encode("utf-8"))
    return groups, params, models


# ---------------------------------------------------------------- checks of the written files

def cut_definition_line(line):
    """Splits an entry line the way the program's definition-file reader does."""
    a = line.find("@")
    d = line.find("$", a) if a >= 0 else line.find("$")
    s = line.find("*")

    def piece(start, count):
        start = max(start, 0)
        return line[start:start + count] if count > 0 else ""
    return piece(0, a), piece(a + 1, d - a - 1), piece(d + 1, s - d - 1), line[s + 1:] if s >= 0 else line


def check_param_file(path, groups, params):
    text = path.read_text(encoding="utf-8")
    read_groups, entries = [], []
    for line in text.split("\n")[:-1]:
        if "#" in line:
            read_groups.append((line.split("#", 1)[1], entries))
            entries = []
        else:
            entries.append(cut_definition_line(line))
    if entries or [name for name, _ in read_groups] != [g["name"] for g in groups]:
        fail("%s: groups do not read back as written" % path.name)
    read = [entry for _, group_entries in read_groups for entry in group_entries]
    if len(read) != len(params) or len(params) != 801:
        fail("%s: %d entries read back, expected 801" % (path.name, len(read)))
    for entry, p in zip(read, params):
        expected = ("%s %s" % (p["code"], p["name"]), p["factory_text"], p["set_text"], p["rest"])
        if entry != expected:
            fail("%s: %s reads back as %r" % (path.name, p["code"], entry))
    for (group, position), texts in VOLTAGE_CLASS_DEFAULTS.items():
        p = [q for q in params if q["group"] == group][position]
        if p["factory_text"] != texts[0]:
            fail("%s: %s starts as %s, the 200 V class text is %s"
                 % (path.name, p["code"], p["factory_text"], texts[0]))


def check_initial_file(path, params, models):
    records = []
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.strip() == "END":
            break
        key, _, rest = line.partition(":")
        records.append((key, rest.split(",")))
    if len(records) != 54 or any(len(values) != 44 or "" in values for _, values in records):
        fail("%s: expected 54 records of 44 non-empty values" % path.name)
    by_code = {p["code"]: p for p in params}
    for (group, position), texts in VOLTAGE_CLASS_DEFAULTS.items():
        code = [q for q in params if q["group"] == group][position]["code"]
        for key, values in records:
            if key != code:
                continue
            for m, value in zip(models, values):
                if value != texts[0 if m["voltage_class"] == "200" else 1]:
                    fail("%s: %s of model code %s is %s, the voltage class gives %s" % (
                        path.name, code, m["code"], value, texts[0 if m["voltage_class"] == "200" else 1]))
    if any(key not in by_code for key, _ in records):
        fail("%s: a record key is no parameter code" % path.name)


def check_model_file(path, models):
    names, descriptions = [], []
    for line in path.read_text(encoding="utf-8").split("\n"):
        line = line.strip(" \t\r")
        if len(line) <= 4:
            continue
        if line.startswith("TYPE:"):
            names.append(line[5:-1])
            descriptions.append("")
        elif names:
            descriptions[-1] += line + "\r\n"
    if names != [m["name"] for m in models] or not all(descriptions):
        fail("%s: the model names do not read back as the 44 names of the model table" % path.name)


def check_files(out_dir, groups, params, models):
    check_param_file(out_dir / PARAM_FILE, groups, params)
    check_initial_file(out_dir / INITIAL_FILE, params, models)
    check_model_file(out_dir / MODEL_FILE, models)


def compare_with_shipped(generated_dir, shipped_dir):
    problems = []
    for name in (PARAM_FILE, INITIAL_FILE, MODEL_FILE):
        shipped = shipped_dir / name
        new = (generated_dir / name).read_bytes()
        if not shipped.is_file():
            problems.append("%s is missing" % shipped)
        elif shipped.read_bytes() != new:
            old_lines, new_lines = shipped.read_bytes().split(b"\n"), new.split(b"\n")
            line = next((i + 1 for i, (a, b) in enumerate(zip(old_lines, new_lines)) if a != b),
                        min(len(old_lines), len(new_lines)))
            problems.append("%s differs from the generated file (first at line %d); run %s"
                            % (shipped, line, Path(__file__).name))
    return problems


def main():
    parser = argparse.ArgumentParser(description="Writes PARAM.DAT, IntialParam.DAT and M7-H4100.SPE.")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="folder to write into")
    parser.add_argument("--check", action="store_true",
                        help="check the tables; fail when the files in --out differ from the generated ones")
    args = parser.parse_args()
    try:
        if not args.check:
            check_files(args.out, *write_files(args.out))
            print("wrote %s, %s and %s into %s" % (PARAM_FILE, INITIAL_FILE, MODEL_FILE, args.out))
            return 0
        with tempfile.TemporaryDirectory() as temp:
            generated = Path(temp)
            check_files(generated, *write_files(generated))
            problems = compare_with_shipped(generated, args.out)
    except DataError as error:
        print("error: %s" % error, file=sys.stderr)
        return 1
    for problem in problems:
        print("error: %s" % problem, file=sys.stderr)
    if not problems:
        print("the data files match their tables")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
