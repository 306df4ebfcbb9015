/*
 * Keeps the typed characters with the time of the last one; addCharacter restarts the code after a
 * long pause, and submit hands out the trimmed code only when it is recent and long enough.
 */
#include "core/hardware/barcode_scanner_buffer.h"

namespace quillo {

BarcodeScannerBuffer::BarcodeScannerBuffer(std::chrono::milliseconds maxKeyGap,
                                           std::chrono::milliseconds submitWindow, int minLength)
    : maxKeyGap_(maxKeyGap), submitWindow_(submitWindow), minLength_(minLength) {}

void BarcodeScannerBuffer::addCharacter(const QString& character, const QDateTime& at) {
    if (character.isEmpty()) return;
    // A key stamped earlier than the last one (the clock stepped back) continues the code.
    if (lastKeyAt_ && lastKeyAt_->msecsTo(at) > maxKeyGap_.count()) buffer_.clear();
    buffer_.append(character);
    lastKeyAt_ = at;
}

std::optional<QString> BarcodeScannerBuffer::submit(const QDateTime& at) {
    const bool fresh = lastKeyAt_ && lastKeyAt_->msecsTo(at) <= submitWindow_.count();
    const QString code = buffer_.trimmed();
    clear();
    // Example with a minimum of 3: "12" is none even when its last key is fresh.
    if (!fresh || code.size() < minLength_) return std::nullopt;
    return code;
}

void BarcodeScannerBuffer::clear() {
    buffer_.clear();
    lastKeyAt_.reset();
}

}  // namespace quillo
