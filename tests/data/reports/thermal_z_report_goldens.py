#!/usr/bin/env python3
# Writes the end-of-day printout golden files byte by byte from hand-written lines, independently
# of the encoder: every spacing below was counted by hand, and the asserts only recheck the counts.
# Run from this folder: python3 thermal_z_report_goldens.py
ESC, GS, LF = 27, 29, 10


def line(text):
    return text.encode("latin-1") + bytes([LF])


def sized(text, width):
    assert len(text) == width, (len(text), text)
    return line(text)


INIT = bytes([ESC, 64])
CENTRE, LEFT = bytes([ESC, 97, 1]), bytes([ESC, 97, 0])
BOLD_ON, BOLD_OFF = bytes([ESC, 69, 1]), bytes([ESC, 69, 0])
RULE = sized("-" * 42, 42)
TAIL = [
    RULE,
    line(""),
    line("Manager Signature: __________________"),
    line(""),
    CENTRE,
    line("END OF REPORT"),
    bytes([LF, LF, LF, GS, 86, 0]),
]


def head(date, shifts, sales):
    return [INIT, CENTRE, BOLD_ON, line("QUILLO"), line("END-OF-DAY Z-REPORT"), BOLD_OFF,
            line("Date: " + date), line("Shifts: %d | Completed Sales: %d" % (shifts, sales)),
            RULE, LEFT]


# A week from its Monday with every optional row, a method name too long for the width and one
# holding a character beyond Latin-1, and a short drawer.
week = b"".join(head("09/03/2026", 2, 42) + [
    sized("Gross Sales:" + " " * 17 + "NGN 12,345.67", 42),
    sized("Discounts Granted:" + " " * 13 + "-NGN 345.67", 42),
    sized("Net Sales:" + " " * 19 + "NGN 12,000.00", 42),
    sized("VAT Collected:" + " " * 18 + "NGN 900.00", 42),
    sized("Sales Tax Collected:" + " " * 12 + "NGN 120.00", 42),
    BOLD_ON,
    sized("GRAND TOTAL:" + " " * 17 + "NGN 13,020.00", 42),
    BOLD_OFF,
    RULE,
    line("PAYMENT BREAKDOWN:"),
    sized("  BANK TRANSFER VIA POINT OF SALE TERMINAL: NGN 1.00", 52),
    sized("  CASH:" + " " * 23 + "NGN 8,000.00", 42),
    sized("  MOBILE ?:" + " " * 22 + "NGN 10.00", 42),
    sized("  TRANSFER:" + " " * 19 + "NGN 5,020.00", 42),
    RULE,
    line("DRAWER CASH RECONCILIATION:"),
    sized("  Opening Float:" + " " * 13 + "NGN 20,000.00", 42),
    sized("  Cash Sales:" + " " * 16 + "+NGN 8,000.00", 42),
    sized("  Cash In (Repayments):" + " " * 8 + "+NGN 500.00", 42),
    sized("  Cash Out (Suppliers):" + " " * 8 + "-NGN 250.00", 42),
    sized("  Expected Drawer Cash:" + " " * 6 + "NGN 28,250.00", 42),
    sized("  Actual Counted Cash:" + " " * 7 + "NGN 28,237.50", 42),
    BOLD_ON,
    sized("  CASH VARIANCE:" + " " * 16 + "-NGN 12.50", 42),
    BOLD_OFF,
] + TAIL)

# A day with nothing: no payments, none of the optional rows, a variance of zero.
empty = b"".join(head("13/03/2026", 0, 0) + [
    sized("Gross Sales:" + " " * 22 + "NGN 0.00", 42),
    sized("Net Sales:" + " " * 24 + "NGN 0.00", 42),
    sized("VAT Collected:" + " " * 20 + "NGN 0.00", 42),
    BOLD_ON,
    sized("GRAND TOTAL:" + " " * 22 + "NGN 0.00", 42),
    BOLD_OFF,
    RULE,
    line("PAYMENT BREAKDOWN:"),
    RULE,
    line("DRAWER CASH RECONCILIATION:"),
    sized("  Opening Float:" + " " * 18 + "NGN 0.00", 42),
    sized("  Cash Sales:" + " " * 20 + "+NGN 0.00", 42),
    sized("  Expected Drawer Cash:" + " " * 11 + "NGN 0.00", 42),
    sized("  Actual Counted Cash:" + " " * 12 + "NGN 0.00", 42),
    BOLD_ON,
    sized("  CASH VARIANCE:" + " " * 17 + "+NGN 0.00", 42),
    BOLD_OFF,
] + TAIL)

with open("thermal_z_report_week.bin", "wb") as f:
    f.write(week)
with open("thermal_z_report_empty.bin", "wb") as f:
    f.write(empty)
