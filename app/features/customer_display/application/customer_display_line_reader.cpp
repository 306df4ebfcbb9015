#include "features/customer_display/application/customer_display_line_reader.h"

#include <utility>

namespace quillo {

bool CustomerDisplayLineReader::feed(QByteArrayView chunk, QStringList& lines) {
    if (failed_) return false;
    const QString text = decoder_.decode(chunk);
    if (decoder_.hasError()) {
        failed_ = true;
        return false;
    }
    for (const QChar c : text) {
        if (c == u'\n' && afterCarriageReturn_) {
            // The second half of a CR LF whose CR already ended the line.
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = false;
        if (c == u'\n' || c == u'\r') {
            if (!overlong_) lines.append(pending_);
            pending_.clear();
            overlong_ = false;
            afterCarriageReturn_ = c == u'\r';
        } else if (overlong_) {
            continue;
        } else if (pending_.size() == kMaxLineChars) {
            pending_.clear();
            overlong_ = true;
        } else {
            pending_.append(c);
        }
    }
    return true;
}

bool CustomerDisplayLineReader::finish(QStringList& lines) {
    if (failed_) return false;
    // The decoder keeps the start of an unfinished character to itself; a line feed after it is
    // malformed exactly when such a start is left.
    const QString probe = decoder_.decode(QByteArrayView("\n"));
    if (decoder_.hasError()) {
        failed_ = true;
        return false;
    }
    if (!pending_.isEmpty()) lines.append(std::exchange(pending_, {}));
    return true;
}

}  // namespace quillo
