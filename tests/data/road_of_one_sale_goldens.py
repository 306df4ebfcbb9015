#!/usr/bin/env python3
# Writes the receipt that the road-of-one-sale test expects at its loopback printer, byte by
# byte from hand-written lines, independently of the code under test. The sale happens at the
# same local wall time in every zone, so the printed time is the same everywhere while the
# receipt number ("R-" and the instant in milliseconds) differs: one file per zone offset.
# Run from this folder: python3 road_of_one_sale_goldens.py
from datetime import datetime, timedelta, timezone

ESC, GS, LF = 27, 29, 10
COLUMNS = 42  # 80 mm paper


def line(text):
    assert all(32 <= ord(c) <= 126 for c in text), text
    return text.encode("ascii") + bytes([LF])


def sized(text, width=COLUMNS):
    assert len(text) == width, (len(text), text)
    return line(text)


INIT = bytes([ESC, 64])
KICK_PIN2 = bytes([27, 112, 0, 25, 250])  # drawer pin 0 = connector pin 2
CENTRE, LEFT = bytes([ESC, 97, 1]), bytes([ESC, 97, 0])
BOLD_ON, BOLD_OFF = bytes([ESC, 69, 1]), bytes([ESC, 69, 0])
TAIL = bytes([LF, LF, LF, GS, 86, 0])

# The sale, priced by hand with tax-inclusive prices and VAT at 750 basis points:
#   3 x 1,850.50 = 555,150 kobo, taxable: VAT = (555150 * 750 + 5375) // 10750 = 38,731
#   2 x   350.00 =  70,000 kobo, not taxable: VAT 0
#   subtotal (nets) = 516,419 + 70,000 = 586,419; VAT 38,731; total 625,150, paid in cash.
assert (555150 * 750 + 5375) // 10750 == 38731
assert 555150 - 38731 + 70000 == 586419


def receipt(receipt_number):
    return b"".join([
        INIT, KICK_PIN2,
        CENTRE, BOLD_ON,
        line("Iya Basira Provisions"),
        BOLD_OFF,
        line("7 Balogun Street, Lagos Island"),
        line("0803 555 0101"),
        line("TIN: 12345678-0001"),
        line("Till: REG-07"),
        line("*** TAX INVOICE / CASH RECEIPT ***"),
        line(receipt_number),
        line("14/03/2026 09:05:07"),
        line("Cashier: Cashier 1"),
        sized("-" * 42),
        LEFT,
        line("3 x Peak Milk Tin 400g"),
        sized(" " * 30 + "NGN 5,551.50"),
        line("2 x Zobo Drink - 50cl"),  # the en dash folds to "-"
        sized(" " * 32 + "NGN 700.00"),
        sized("-" * 42),
        sized("Subtotal" + " " * 22 + "NGN 5,864.19"),
        sized("VAT" + " " * 29 + "NGN 387.31"),
        BOLD_ON,
        sized("TOTAL" + " " * 25 + "NGN 6,251.50"),
        BOLD_OFF,
        sized("Paid (CASH)" + " " * 19 + "NGN 6,251.50"),
        CENTRE,
        bytes([GS, 104, 60, GS, 119, 2, GS, 72, 2, GS, 107, 73, len(receipt_number) + 2]),
        b"{B" + receipt_number.encode("ascii") + bytes([LF]),
        line("Thank you for your patronage."),
        line("Goods sold in good condition are returnable within 7 days upon presentation of "
             "this slip."),
        TAIL,
    ])


# 14 March 2026, 09:05:07.250 local time; Pacific/Kiritimati is UTC+14 all year.
for hours in (0, 14):
    local = datetime(2026, 3, 14, 9, 5, 7, 250000, tzinfo=timezone(timedelta(hours=hours)))
    millis = (local - datetime(1970, 1, 1, tzinfo=timezone.utc)) // timedelta(milliseconds=1)
    with open("road_of_one_sale_utc+%02d.bin" % hours, "wb") as f:
        f.write(receipt("R-%d" % millis))
