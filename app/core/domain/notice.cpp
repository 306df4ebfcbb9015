#include "core/domain/notice.h"

#include "core/domain/errors.h"

namespace quillo {

Notice failureNotice(const std::exception& error, const QLoggingCategory& log,
                     const QString& context, const QString& lead) {
    qCWarning(log).noquote() << context << error.what();
    return {lead + displayTextOf(error), MessageKind::Error};
}

}  // namespace quillo
