/*
 * Converts text between how it is written and how mnemonic-reading widgets take it: doubling each
 * ampersand, and undoing that reading.
 */
#include "core/widgets/literal_caption.h"

namespace quillo {

QString literalCaption(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QString shownCaption(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand followed by anything is dropped and the next character kept, so "&&" gives
        // "&"; a lone trailing one vanishes.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown.append(text[i]);
    }
    return shown;
}

}  // namespace quillo
