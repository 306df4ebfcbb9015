/*
 * Writes the line in the local 8-bit encoding, then flushes it.
 */
#include "core/domain/console_line.h"

namespace quillo {

void writeLine(std::FILE* stream, const QString& line) {
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stream);
}

}  // namespace quillo
