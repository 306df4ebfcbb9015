#!/usr/bin/env python3
# Writes the credit-note golden files byte by byte from hand-written lines, independently of the
# encoder: every spacing below was counted by hand, and the asserts only recheck the counts.
# Run from this folder: python3 credit_note_goldens.py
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

HEAD = [INIT, CENTRE, BOLD_ON, line("QUILLO"), line("CREDIT NOTE / RETURN VOUCHER"), BOLD_OFF]
SIGNATURES = [
    line(""),
    sized("Customer Signature: __________________", 38),
    line(""),
    sized("Manager Signature:  __________________", 38),
    line(""),
    CENTRE,
    line("Please retain this voucher for records."),
    TAIL,
]

# Every optional line, a Latin-1 product name, sales tax and no VAT.
full = b"".join(HEAD + [
    line("Voucher #: RET-0007"),
    line("Date: 14/03/2026 09:05"),
    line("Ref Original Sale: R-1748779200123"),
    line("Customer: Chidi Okafor"),
    line("Issued by: Ada Obi"),
    line("Reason: Expired Stock"),
    RULE,
    LEFT,
    line("2 x Peak Milk 400g"),
    line("  [RESTOCKED]"),
    sized(" " * 33 + "NGN 20.00", 42),
    line("1 x Cr\u00e8me fra\u00eeche 200ml"),
    line("  [DAMAGED WRITE-OFF]"),
    sized(" " * 30 + "NGN 1,234.56", 42),
    RULE,
    sized("Refund Subtotal:" + " " * 14 + "NGN 1,254.56", 42),
    sized("Sales Tax Refund:" + " " * 16 + "NGN 94.09", 42),
    BOLD_ON,
    sized("TOTAL REFUND:" + " " * 17 + "NGN 1,348.65", 42),
    BOLD_OFF,
    RULE,
    line("Refund Tender: Store Credit / Customer Account"),
    line("Notes: Box opened, seal intact"),
] + SIGNATURES)

# None of the optional lines and no tax at all: a zero VAT line still prints.
plain = b"".join(HEAD + [
    line("Voucher #: RET-0001"),
    line("Date: 14/03/2026 09:05"),
    line("Reason: Other Reason"),
    RULE,
    LEFT,
    line("1 x Agege Bread"),
    line("  [RESTOCKED]"),
    sized(" " * 34 + "NGN 5.00", 42),
    RULE,
    sized("Refund Subtotal:" + " " * 18 + "NGN 5.00", 42),
    sized("VAT Refund:" + " " * 23 + "NGN 0.00", 42),
    BOLD_ON,
    sized("TOTAL REFUND:" + " " * 21 + "NGN 5.00", 42),
    BOLD_OFF,
    RULE,
    line("Refund Tender: Cash Refund (From Drawer)"),
] + SIGNATURES)

assert b"\x1bp" not in full and b"\x1bp" not in plain  # never a drawer kick
with open("credit_note_full.bin", "wb") as f:
    f.write(full)
with open("credit_note_plain.bin", "wb") as f:
    f.write(plain)
