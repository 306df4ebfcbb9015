/*
 * Maps a return line's restock action to its stored code, its dialog label and the tag a credit
 * note prints. One table drives both directions, so RESTOCK and WRITE_OFF round-trip. label and
 * creditNoteTag treat anything that is not writeOff as restock.
 */
#include "features/returns/domain/restock_action.h"

#include "core/domain/stored_code.h"

namespace quillo {
namespace {

constexpr StoredCode<RestockAction::Value> kRestockActionCodes[] = {
    {"RESTOCK", RestockAction::restock},
    {"WRITE_OFF", RestockAction::writeOff},
};

}  // namespace

RestockAction RestockAction::fromString(const QString& text) {
    return readStoredCode(text, kRestockActionCodes, restock);
}

QString RestockAction::code() const {
    return storedCodeOf(value_, kRestockActionCodes);
}

QString RestockAction::label() const {
    return value_ == writeOff ? QStringLiteral("Write-off (Damaged / Discard)")
                              : QStringLiteral("Restock into Inventory");
}

QString RestockAction::creditNoteTag() const {
    return value_ == writeOff ? QStringLiteral("[DAMAGED WRITE-OFF]")
                              : QStringLiteral("[RESTOCKED]");
}

}  // namespace quillo
