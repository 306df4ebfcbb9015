/*
 * Implements each failure's displayText, which puts the kind's prefix before the bare message, and
 * what(), which hands the same text to code that only knows std::exception. ArgumentError renders
 * the offending value when it is built, so displayText only joins strings. displayTextOf uses
 * displayText for the program's own errors and what() for any other exception.
 */
#include "core/domain/errors.h"

#include <QLocale>

#include <cmath>

namespace quillo {

QuilloError::QuilloError(QString message) : message_(std::move(message)) {}

const char* QuilloError::what() const noexcept {
    // what_ is rebuilt on every call, so the returned pointer lasts until the next what() call on
    // the same object or until the object is destroyed.
    what_ = displayText().toStdString();
    return what_.c_str();
}

ArgumentError::ArgumentError(QString message) : QuilloError(std::move(message)) {}

ArgumentError::ArgumentError(QString message, QString name, qint64 value)
    : QuilloError(std::move(message)),
      name_(std::move(name)),
      renderedValue_(QString::number(value)),
      named_(true) {}

ArgumentError::ArgumentError(QString message, QString name, const QString& value)
    : QuilloError(std::move(message)),
      name_(std::move(name)),
      renderedValue_(QStringLiteral("\"") + value + QStringLiteral("\"")),
      named_(true) {}

ArgumentError::ArgumentError(QString message, QString name, double value)
    : QuilloError(std::move(message)), name_(std::move(name)), named_(true) {
    // Whole doubles print with ".0", as a number of a real column would.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e21)
        renderedValue_ = QString::number(value, 'f', 1);
    else
        renderedValue_ = QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ArgumentError::displayText() const {
    // Unnamed errors read "Invalid argument(s): <message>"; named ones end with ": " and the
    // rendered value.
    if (!named_) return QStringLiteral("Invalid argument(s): ") + message();
    return QStringLiteral("Invalid argument (") + name_ + QStringLiteral("): ") + message() +
           QStringLiteral(": ") + renderedValue_;
}

QString StateError::displayText() const {
    return QStringLiteral("Bad state: ") + message();
}

QString FormatError::displayText() const {
    return QStringLiteral("FormatException: ") + message();
}

QString DataError::displayText() const {
    return QStringLiteral("Invalid data: ") + message();
}

DatabaseError::DatabaseError(int extendedCode, QString message)
    : QuilloError(std::move(message)), extendedCode_(extendedCode) {}

QString DatabaseError::displayText() const {
    return QStringLiteral("SqliteException(%1): %2").arg(extendedCode_).arg(message());
}

QString PrinterException::displayText() const {
    // No prefix is added, so for printer failures the log text and the staff text are the same.
    return message();
}

PrinterUnavailableException::PrinterUnavailableException()
    : PrinterException(QStringLiteral("No receipt printer is configured for this terminal.")) {}

QString displayTextOf(const std::exception& error) {
    // Only the program's own errors carry a kind prefix; any other exception's what() text is used
    // as it is.
    if (auto* q = dynamic_cast<const QuilloError*>(&error)) return q->displayText();
    return QString::fromUtf8(error.what());
}

}  // namespace quillo
