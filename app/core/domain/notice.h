#pragma once

#include "core/domain/message_kind.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace quillo {

// A message as a view model hands it to its screen's message bar.
struct Notice {
    QString text;
    MessageKind kind = MessageKind::Default;

    bool operator==(const Notice&) const = default;
};

// What a view model shows for a caught failure: the failure's staff text after `lead`, as an
// error. The detail, kind and all, goes to the log first, after `context` ("label print failed:").
Notice failureNotice(const std::exception& error, const QLoggingCategory& log,
                     const QString& context, const QString& lead = {});

}  // namespace quillo
