/*
 * Logs a caught failure's raw message after its context and returns the lead plus its staff text
 * as an error notice.
 */
#include "core/domain/notice.h"

#include "core/domain/error_text.h"

namespace quillo {

Notice failureNotice(const std::exception& error, const QLoggingCategory& log,
                     const QString& context, const QString& lead) {
    qCWarning(log).noquote() << context << error.what();
    return {lead + staffTextOf(error), MessageKind::Error};
}

}  // namespace quillo
