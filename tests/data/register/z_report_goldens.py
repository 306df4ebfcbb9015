#!/usr/bin/env python3
# Writes the X and Z report golden files from hand-written lines, independently of the layout:
# every spacing below was counted by hand, and the asserts only recheck the counts.
# Run from this folder: python3 z_report_goldens.py
ESC, GS, LF = 27, 29, 10

NORMAL, BOLD, TITLE, RULE = "normal", "bold", "title", "rule"


def rule():
    return ("", RULE, False)


def left(text, width, style=NORMAL):
    assert len(text) == width, (len(text), text)
    return (text, style, False)


def free(text, style=NORMAL):
    return (text, style, False)


def centred(text, style=NORMAL):
    return (text, style, True)


def preview(lines, width, pads):
    out = []
    for (text, style, is_centred) in lines:
        if style == RULE:
            out.append("-" * width)
        elif is_centred:
            pad = pads[text]
            assert pad == (width - len(text)) // 2, (pad, text)
            out.append(" " * pad + text)
        else:
            out.append(text)
    return "\n".join(out)


def escpos(lines, width):
    b = bytearray([ESC, 64])
    for (text, style, is_centred) in lines:
        if style == RULE:
            b += bytes([ESC, 97, 0]) + b"-" * width + bytes([LF])
            continue
        b += bytes([ESC, 97, 1 if is_centred else 0])
        if style in (BOLD, TITLE):
            b += bytes([ESC, 69, 1])
        if style == TITLE:
            b += bytes([GS, 33, 1])
        b += text.encode("ascii") + bytes([LF])
        if style == TITLE:
            b += bytes([GS, 33, 0])
        if style in (BOLD, TITLE):
            b += bytes([ESC, 69, 0])
    b += bytes([ESC, 97, 0, LF, LF, LF, GS, 86, 0])
    return bytes(b)


# A closed shift with every optional row; "Chiamaka Eze" is the folded "Chiamaka Éze".
def closed(w):
    n = w == 42
    s = lambda wide, narrow: " " * (wide if n else narrow)
    return [
        centred("Mama Put Stores", BOLD),
        centred("12 Allen Avenue, Ikeja"),
        centred("+234 801 000 0000"),
        centred("TIN: 1234-5678"),
        centred("Z REPORT - SHIFT CLOSE", TITLE),
        rule(),
        left("Shift" + s(29, 19) + "0193a1b2", w),
        left("Cashier" + s(23, 13) + "Chiamaka Eze", w),
        left("Opened" + s(20, 10) + "07/03/2026 08:00", w),
        left("Closed" + s(20, 10) + "07/03/2026 18:05", w),
        left("Printed" + s(19, 9) + "07/03/2026 18:06", w),
        rule(),
        free("SALES", BOLD),
        left("Transactions" + s(28, 18) + "42", w),
        left("Total sales" + s(18, 8) + "NGN 12,700.00", w),
        left("Discounts given" + s(17, 7) + "NGN 350.00", w),
        left("VAT included" + s(20, 10) + "NGN 886.05", w),
        left("Items voided" + s(29, 19) + "5", w),
        left("Value voided" + s(18, 8) + "NGN 3,300.00", w),
        left("Carts cleared" + s(28, 18) + "1", w),
        rule(),
        free("PAYMENTS RECEIVED", BOLD),
        left("Cash" + s(26, 16) + "NGN 6,500.00", w),
        left("Card / POS" + s(20, 10) + "NGN 4,200.00", w),
        left("Bank transfer" + s(17, 7) + "NGN 1,500.00", w),
        left("Customer credit" + s(17, 7) + "NGN 500.00", w),
        left("Total" + s(24, 14) + "NGN 12,700.00", w, BOLD),
        rule(),
        free("RETURNS", BOLD),
        left("Returns" + s(34, 24) + "5", w),
        left("  Cash refunds" + s(16, 6) + "NGN 1,300.00", w),
        left("  Store credit" + s(18, 8) + "NGN 500.00", w),
        left("  Card / transfer" + s(15, 5) + "NGN 200.00", w),
        left("  Voucher" + s(23, 13) + "NGN 100.00", w),
        left("Total refunded" + s(16, 6) + "NGN 2,100.00", w),
        rule(),
        free("CASH DRAWER", BOLD),
        left("Opening float" + s(16, 6) + "NGN 10,000.00", w),
        left("+ Cash sales" + s(18, 8) + "NGN 6,500.00", w),
        left("+ Pay-ins" + s(21, 11) + "NGN 2,000.00", w),
        left("- Pay-outs" + s(21, 11) + "NGN -450.00", w),
        left("- Cash refunds" + s(15, 5) + "NGN -1,300.00", w),
        left("= Expected cash" + s(14, 4) + "NGN 16,750.00", w, BOLD),
        left("Counted" + s(22, 12) + "NGN 16,650.00", w),
        left("SHORT" + s(26, 16) + "NGN -100.00", w, BOLD),
        left("No-sale drawer opens" + s(21, 11) + "3", w),
        rule(),
        free("Notes: Till short: coins"),
        rule(),
        free(""),
        left("Cashier: " + "_" * (33 if n else 23), w),
        free(""),
        left("Supervisor: " + "_" * (30 if n else 20), w),
    ]


# An open shift with nothing in it: no optional row shows.
def opened(w):
    n = w == 42
    s = lambda wide, narrow: " " * (wide if n else narrow)
    return [
        centred("QUILLO", BOLD),
        centred("X REPORT - SHIFT OPEN", TITLE),
        rule(),
        left("Shift" + s(30, 20) + "shift-2", w),
        left("Cashier" + s(28, 18) + "Ada Obi", w),
        left("Opened" + s(20, 10) + "07/03/2026 08:00", w),
        left("Closed" + s(26, 16) + "still open", w),
        left("Printed" + s(19, 9) + "07/03/2026 09:30", w),
        rule(),
        free("SALES", BOLD),
        left("Transactions" + s(29, 19) + "0", w),
        left("Total sales" + s(23, 13) + "NGN 0.00", w),
        left("VAT included" + s(22, 12) + "NGN 0.00", w),
        left("Items voided" + s(29, 19) + "0", w),
        rule(),
        free("PAYMENTS RECEIVED", BOLD),
        left("Cash" + s(30, 20) + "NGN 0.00", w),
        left("Card / POS" + s(24, 14) + "NGN 0.00", w),
        left("Bank transfer" + s(21, 11) + "NGN 0.00", w),
        left("Total" + s(29, 19) + "NGN 0.00", w, BOLD),
        rule(),
        free("RETURNS", BOLD),
        left("Returns" + s(34, 24) + "0", w),
        left("Total refunded" + s(20, 10) + "NGN 0.00", w),
        rule(),
        free("CASH DRAWER", BOLD),
        left("Opening float" + s(17, 7) + "NGN 5,000.00", w),
        left("+ Cash sales" + s(22, 12) + "NGN 0.00", w),
        left("+ Pay-ins" + s(25, 15) + "NGN 0.00", w),
        left("- Pay-outs" + s(24, 14) + "NGN 0.00", w),
        left("- Cash refunds" + s(20, 10) + "NGN 0.00", w),
        left("= Expected cash" + s(15, 5) + "NGN 5,000.00", w, BOLD),
        left("No-sale drawer opens" + s(21, 11) + "0", w),
        rule(),
        free(""),
        left("Cashier: " + "_" * (33 if n else 23), w),
        free(""),
        left("Supervisor: " + "_" * (30 if n else 20), w),
    ]


PADS = {
    42: {"Mama Put Stores": 13, "12 Allen Avenue, Ikeja": 10, "+234 801 000 0000": 12,
         "TIN: 1234-5678": 14, "Z REPORT - SHIFT CLOSE": 10, "QUILLO": 18,
         "X REPORT - SHIFT OPEN": 10},
    32: {"Mama Put Stores": 8, "12 Allen Avenue, Ikeja": 5, "+234 801 000 0000": 7,
         "TIN: 1234-5678": 9, "Z REPORT - SHIFT CLOSE": 5, "QUILLO": 13,
         "X REPORT - SHIFT OPEN": 5},
}

for width in (42, 32):
    for name, lines in (("closed", closed(width)), ("open", opened(width))):
        assert len(lines) == (53 if name == "closed" else 38), len(lines)
        with open(f"z_report_{name}_{width}.txt", "w", newline="") as f:
            f.write(preview(lines, width, PADS[width]))
        with open(f"z_report_{name}_{width}.bin", "wb") as f:
            f.write(escpos(lines, width))
