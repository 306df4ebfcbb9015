#pragma once

#include <QString>

#include <cstdio>

namespace quillo {

// One line to standard output or error, flushed at once: the lines a maintainer reads from the
// till's console (restore leftovers, automatic backups, start-up failures) must not sit in a
// buffer that a crash loses.
void writeLine(std::FILE* stream, const QString& line);

}  // namespace quillo
