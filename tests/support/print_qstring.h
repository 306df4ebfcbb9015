#pragma once

#include <QString>

#include <ostream>

// Readable failure output: a QString in an expectation prints as its quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
