#include "core/domain/error_text.h"

#include "core/domain/errors.h"

namespace quillo {

QString staffTextOf(const std::exception& error) {
    if (auto* known = dynamic_cast<const QuilloError*>(&error)) return known->message();
    return QString::fromUtf8(error.what());
}

}  // namespace quillo
