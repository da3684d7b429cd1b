#!/usr/bin/env python3
"""Reads the kitchen system's sales file or the ERP's daily accounts with Python's own parsers and
prints their totals, so that the test compares them with the day's documents.

  export_totals.py sales PeriodSales.csv   -> "<amount> <count>" over the slot lines
  export_totals.py erp prim.xml            -> "<TYPE> <BASE+TAX_VALUE>" per type, sorted
"""
import csv
import sys
import xml.etree.ElementTree as ElementTree


def sales(path):
    with open(path, newline="", encoding="ascii") as source:
        rows = list(csv.reader(source))
    assert rows[0] == ["v5.4"], rows[0]
    amount = sum(float(row[2]) for row in rows[2:])
    count = sum(int(row[3]) for row in rows[2:])
    print(f"{amount:.2f} {count}")


def erp(path):
    root = ElementTree.parse(path).getroot()
    assert root.tag == "DATAPACKET", root.tag
    totals = {}
    for row in root.iter("ROW"):
        kind = row.findtext("TYPE")
        if kind is None:
            continue
        value = float(row.findtext("BASE")) + float(row.findtext("TAX_VALUE"))
        totals[kind] = totals.get(kind, 0.0) + value
    for kind in sorted(totals):
        print(f"{kind} {totals[kind]:.2f}")


if __name__ == "__main__":
    {"sales": sales, "erp": erp}[sys.argv[1]](sys.argv[2])
