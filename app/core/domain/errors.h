#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quillo {

// The one failure hierarchy. message() is the bare text staff read (staffTextOf); displayText()
// puts the kind before it, for the log.
class QuilloError : public std::exception {
public:
    explicit QuilloError(QString message);
    const QString& message() const { return message_; }
    virtual QString displayText() const = 0;
    const char* what() const noexcept override;

private:
    QString message_;
    mutable std::string what_;
};

class ArgumentError : public QuilloError {
public:
    explicit ArgumentError(QString message);
    // Names the offending argument and shows its value the way the message expects it.
    ArgumentError(QString message, QString name, qint64 value);
    ArgumentError(QString message, QString name, const QString& value);
    ArgumentError(QString message, QString name, double value);
    const QString& name() const { return name_; }
    QString displayText() const override;

private:
    QString name_;
    QString renderedValue_;
    bool named_ = false;
};

class StateError : public QuilloError {
public:
    using QuilloError::QuilloError;
    QString displayText() const override;
};

class FormatError : public QuilloError {
public:
    using QuilloError::QuilloError;
    QString displayText() const override;
};

// Data-layer refusals: validation and NULLs read from NOT NULL columns.
class DataError : public QuilloError {
public:
    using QuilloError::QuilloError;
    QString displayText() const override;
};

// SQLite's own refusals, with the engine's extended result code.
class DatabaseError : public QuilloError {
public:
    DatabaseError(int extendedCode, QString message);
    int extendedCode() const { return extendedCode_; }
    QString displayText() const override;

private:
    int extendedCode_;
};

class PrinterException : public QuilloError {
public:
    using QuilloError::QuilloError;
    QString displayText() const override;
};

class PrinterUnavailableException : public PrinterException {
public:
    PrinterUnavailableException();
};

// A failure with its kind, for the log, including foreign exceptions.
QString displayTextOf(const std::exception& error);

}  // namespace quillo
