#!/usr/bin/env python3
"""Writes calendar_references.h: for a set of start dates (0 = no calendar) and day numbers, the
calendar facts of start + day as Python's datetime gives them, and the relative week and month
counts by their rules (weeks from a Monday; whole spans of 30.4375 days per month).
Run from this folder: /usr/bin/python3 make_calendar_references.py > calendar_references.h"""
import datetime
import math

EPOCH = datetime.date(1899, 12, 30)


def serial(d):
    return (d - EPOCH).days


def tdiv(a, b):
    """Integer division truncating toward zero, as C does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


STARTS = [
    ("no calendar", 0),
    ("Monday 1 January 2024", serial(datetime.date(2024, 1, 1))),
    ("Sunday 31 December 2023", serial(datetime.date(2023, 12, 31))),
    ("leap day ahead in 2000", serial(datetime.date(2000, 2, 27))),
    ("1900, no leap day", serial(datetime.date(1900, 2, 27))),
    ("2100, no leap day", serial(datetime.date(2100, 2, 26))),
    ("28 February 2024", serial(datetime.date(2024, 2, 28))),
]
DAYS = list(range(-10, 130)) + [180, 181, 182, 272, 273, 364, 365, 366, 400, 1000, 1461]


def row(start, day):
    date = EPOCH + datetime.timedelta(days=start + day)
    nxt = date + datetime.timedelta(days=1)
    iso = date.isoweekday()
    if start == 0:
        weekday = day % 7
        last_week = day % 7 == 6
        last_month = (day + 1) % 28 == 0
        last_quarter = (day + 1) % 84 == 0
    else:
        weekday = iso - 1
        last_week = iso == 7
        last_month = nxt.day == 1
        last_quarter = nxt.day == 1 and nxt.month in (1, 4, 7, 10)
    week_of_year = (date - datetime.date(date.year, 1, 1)).days // 7 + 1
    start_iso = (EPOCH + datetime.timedelta(days=start)).isoweekday()
    rel_week = tdiv(day + start_iso - 1, 7) + 1
    rel_month = math.trunc(abs(day) / 30.4375)
    return (f"{{{start}, {day}, {weekday}, {iso}, {str(last_week).lower()}, {str(last_month).lower()}, "
            f"{str(last_quarter).lower()}, {week_of_year}, {rel_week}, {rel_month}, "
            f"{date.year}, {date.month}, {date.day}}}")


print("// Made by make_calendar_references.py from Python's datetime; do not edit.")
print("#pragma once")
print()
print("struct CalendarReference {")
print("    int start, day;")
print("    int weekday;                 // 0 Monday .. 6 Sunday, as the plan counts them")
print("    int iso_weekday;             // of the real date start + day")
print("    bool last_of_week, last_of_month, last_of_quarter;")
print("    int week_of_year;            // days since 1 January div 7 + 1")
print("    int relative_week;           // weeks from day 0 when weeks begin on Mondays")
print("    int months_between;          // whole spans of 30.4375 days")
print("    int year, month, day_of_month;")
print("};")
print()
print("inline const CalendarReference calendar_references[] = {")
for name, start in STARTS:
    print(f"    // {name}")
    for day in DAYS:
        print(f"    {row(start, day)},")
print("};")
