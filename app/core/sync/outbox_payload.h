#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace quillo {

// An outbox row's payload as the push sends it: one JSON object, nested no deeper than the
// client reads answers. The till writes nothing else, but a restored backup brings its rows in
// as they are, and one deeply nested text would overflow the stack of the parser and the copy.
class OutboxPayload {
public:
    static constexpr int kMaxNesting = 16;

    // Why the payload cannot be sent, in words for staff; none when it can.
    static std::optional<QString> problemWith(const QString& payloadJson);
    // The payload as JSON; a FormatError with problemWith's text when it cannot be sent.
    static nlohmann::ordered_json parse(const QString& payloadJson);
};

}  // namespace quillo
