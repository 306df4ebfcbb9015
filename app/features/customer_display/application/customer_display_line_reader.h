#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace quillo {

// Turns the bytes of the display link into text lines. Decoding is strict UTF-8 and keeps its
// state across chunks, so a character split between two reads survives; a line ends at a line
// feed, a carriage return followed by a line feed, or a lone carriage return, also when the
// carriage return ends one chunk and the line feed starts the next. A line longer than
// kMaxLineChars is dropped whole, so a sender without line ends cannot fill the display's memory.
class CustomerDisplayLineReader {
public:
    static constexpr qsizetype kMaxLineChars = qsizetype(1) << 20;

    // The lines the chunk completes; false (and no lines) once the bytes are not UTF-8.
    bool feed(QByteArrayView chunk, QStringList& lines);
    // At the end of the stream: the unfinished last line, if any; false when the bytes ended
    // inside a character.
    bool finish(QStringList& lines);

private:
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString pending_;
    bool afterCarriageReturn_ = false;
    // The line under way passed the cap: the rest of it is skipped.
    bool overlong_ = false;
    bool failed_ = false;
};

}  // namespace quillo
