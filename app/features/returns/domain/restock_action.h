#pragma once

#include <QString>

#include <array>

namespace quillo {

// What happens to the goods of a return line: back on the shelf, or written off as damaged.
class RestockAction {
public:
    enum Value { restock, writeOff };

    constexpr RestockAction(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Value, 2> values() { return {restock, writeOff}; }

    // Only "WRITE_OFF", in any letter case, is a write-off; anything else restocks.
    static RestockAction fromString(const QString& text);

    QString code() const;
    QString label() const;
    // The tag a credit note prints after the line.
    QString creditNoteTag() const;

private:
    Value value_;
};

}  // namespace quillo
