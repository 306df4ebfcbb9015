#!/usr/bin/env python3
# Writes the waybill golden files byte by byte from hand-written lines, independently of the
# encoder: every spacing below was counted by hand, and the asserts only recheck the counts.
# Run from this folder: python3 waybill_goldens.py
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
TAIL = bytes([LF, LF, LF, GS, 86, 0])

HEAD = [INIT, CENTRE, BOLD_ON, line("QUILLO ENTERPRISE"), line("STOCK TRANSFER WAYBILL"),
        line("INTER-BRANCH DISPATCH NOTE"), BOLD_OFF,
        line("Waybill #: IBT-2025-56789"),
        line("Date: 13/12/2025 10:00")]
COLUMNS = [RULE, sized("ITEM & DESCRIPTION" + " " * 19 + "VALUE", 42), RULE]
SIGNATURES = [
    line(""),
    sized("Driver Signature:       __________________", 42),
    line(""),
    sized("Dispatching Officer:    __________________", 42),
    line(""),
    sized("Receiving Store Officer: __________________", 43),
    line(""),
    sized("Received Date & Time:   __________________", 42),
    line(""),
    CENTRE,
    line("Please accompany shipment with this manifest."),
    TAIL,
]

# Driver, vehicle, officer, notes, a lot line and a Latin-1 product name.
full = b"".join(HEAD + [
    line("Status: IN TRANSIT"),
    RULE,
    LEFT,
    line("ORIGIN:      Central Warehouse (Ikeja HQ)"),
    line("DESTINATION: Lekki Phase 1 Retail Store"),
    line("Driver:      Musa Bello"),
    line("Vehicle #:   LND 482 XA"),
    line("Officer:     Ada Obi"),
] + COLUMNS + [
    line("3x Peak Milk 400g"),
    line("  Lot: LOT-2025-11A"),
    sized(" " * 30 + "NGN 1,350.00", 42),
    line("4x Cr\u00e8me fra\u00eeche 200ml"),
    sized(" " * 32 + "NGN 102.00", 42),
    RULE,
    sized("TOTAL UNITS DISPATCHED:" + " " * 18 + "7", 42),
    BOLD_ON,
    sized("TOTAL SHIPMENT VALUE:" + " " * 9 + "NGN 1,452.00", 42),
    BOLD_OFF,
    RULE,
    line("Notes: Restock for the weekend promo"),
] + SIGNATURES)

# None of the optional lines: the column heading's rule follows the destination straight away,
# and no rule stands before the signatures.
plain = b"".join(HEAD + [
    line("Status: IN TRANSIT"),
    RULE,
    LEFT,
    line("ORIGIN:      Central Warehouse (Ikeja HQ)"),
    line("DESTINATION: Abuja Central Branch"),
] + COLUMNS + [
    line("2x Agege Bread"),
    sized(" " * 32 + "NGN 100.00", 42),
    line("10x Golden Penny Semovita 1kg"),
    sized(" " * 29 + "NGN 12,500.00", 42),
    RULE,
    sized("TOTAL UNITS DISPATCHED:" + " " * 17 + "12", 42),
    BOLD_ON,
    sized("TOTAL SHIPMENT VALUE:" + " " * 8 + "NGN 12,600.00", 42),
    BOLD_OFF,
] + SIGNATURES)

with open("waybill_full.bin", "wb") as f:
    f.write(full)
with open("waybill_plain.bin", "wb") as f:
    f.write(plain)
