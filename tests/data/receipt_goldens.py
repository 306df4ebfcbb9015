#!/usr/bin/env python3
# Writes the receipt golden files byte by byte from hand-written lines, independently of the
# encoder: every spacing below was counted by hand, and the asserts only recheck the counts.
# Run from this folder: python3 receipt_goldens.py
ESC, GS, LF = 27, 29, 10


def line(text):
    assert all(32 <= ord(c) <= 126 for c in text), text
    return text.encode("ascii") + bytes([LF])


def sized(text, width):
    assert len(text) == width, (len(text), text)
    return line(text)


INIT = bytes([ESC, 64])
CENTRE, LEFT = bytes([ESC, 97, 1]), bytes([ESC, 97, 0])
BOLD_ON, BOLD_OFF = bytes([ESC, 69, 1]), bytes([ESC, 69, 0])
KICK_PIN2 = bytes([27, 112, 0, 25, 250])
TAIL = bytes([LF, LF, LF, GS, 86, 0])


def barcode(data, module_width):
    return (bytes([GS, 104, 60, GS, 119, module_width, GS, 72, 2, GS, 107, 73, len(data) + 2])
            + b"{B" + data.encode("ascii") + bytes([LF]))


def cash_sale_42(kick):
    return b"".join([
        INIT, kick,
        CENTRE, BOLD_ON,
        line("Mama Put Superstore"),
        BOLD_OFF,
        line("12 Allen Avenue, Ikeja, Lagos"),
        line("Tel: 0803 555 0101"),
        line("TIN: 12345678-0001"),
        line("RCP-20240309-0042"),
        line("09/03/2024 14:05:07"),
        line("Cashier: Adaeze Okafor"),
        sized("-" * 42, 42),
        LEFT,
        line("2 x Cafe Creme 250ml"),
        sized(" " * 30 + "NGN 1,500.00", 42),
        line("1 x Agbado - Roasted Corn"),
        sized(" " * 32 + "NGN 850.00", 42),
        line("3 x Peak Milk 400g"),
        sized(" " * 30 + "NGN 1,800.00", 42),
        sized("-" * 42, 42),
        sized("Subtotal" + " " * 22 + "NGN 4,150.00", 42),
        sized("VAT" + " " * 29 + "NGN 311.25", 42),
        BOLD_ON,
        sized("TOTAL" + " " * 25 + "NGN 4,461.25", 42),
        BOLD_OFF,
        sized("Paid (CASH)" + " " * 19 + "NGN 4,461.25", 42),
        CENTRE,
        barcode("RCP-20240309-0042", 2),
        line("Thank you for your patronage."),
        line("Goods can be exchanged within 7 days"),
        TAIL,
    ])


def reprint_split_32():
    return b"".join([
        INIT,
        CENTRE, BOLD_ON,
        line("QUILLO"),
        BOLD_OFF,
        line("Till T-02"),
        line("RCP-0107"),
        BOLD_ON,
        line("*** REPRINT ***"),
        BOLD_OFF,
        line("31/12/2024 23:59:58"),
        line("Customer: Chinedu Eze"),
        sized("-" * 32, 32),
        LEFT,
        line('1 x Rice 5kg "Premium"'),
        sized(" " * 16 + "NGN 1,234,567.89", 32),
        sized("12 x Peak Milk Evaporated Tin 160g Carton", 41),
        sized(" " * 19 + "NGN 25,000.00", 32),
        sized("-" * 32, 32),
        sized("Subtotal" + " " * 8 + "NGN 1,259,567.89", 32),
        sized("Discount" + " " * 13 + "NGN -500.00", 32),
        line("  (Buy 2 Get 1 Free - Rice)"),
        sized("Lagos State Consumption Tax 5% NGN 125.00", 41),
        BOLD_ON,
        sized("TOTAL" + " " * 11 + "NGN 1,259,192.89", 32),
        BOLD_OFF,
        sized("-" * 32, 32),
        line("Loyalty Pts Redeemed: 100 pts"),
        line("Loyalty Pts Earned:   +12 pts"),
        sized("Paid (CASH)" + " " * 5 + "NGN 1,000,000.00", 32),
        sized("Paid (CARD)" + " " * 7 + "NGN 200,000.00", 32),
        sized("Paid (TRANSFER)" + " " * 4 + "NGN 59,192.89", 32),
        CENTRE,
        barcode("RCP-0107", 1),
        line("Thank you"),
        TAIL,
    ])


for name, data in [
    ("receipt_42_cash_sale.bin", cash_sale_42(b"")),
    ("receipt_42_cash_sale_drawer.bin", cash_sale_42(KICK_PIN2)),
    ("receipt_32_reprint_split.bin", reprint_split_32()),
]:
    with open(name, "wb") as f:
        f.write(data)
