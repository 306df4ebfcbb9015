/*
 * Folds text to printable ASCII one code point at a time. printableAscii joins surrogate pairs and
 * hands each code point to appendFolded. That function tries, in order: tab, printable ASCII,
 * other ASCII (dropped), the replacement table, the accent groups, and finally "?".
 */
#include "core/hardware/printable_ascii.h"

namespace quillo {
namespace {

struct Replacement {
    char32_t character;
    const char* ascii;
};

// Replacements can be several characters, so the output may be longer than the input: the naira
// sign becomes "NGN".
constexpr Replacement kReplacements[] = {
    {U'\u20A6', "NGN"}, {U'\u2018', "'"}, {U'\u2019', "'"}, {U'\u201C', "\""},
    {U'\u201D', "\""},  {U'\u2013', "-"}, {U'\u2014', "-"}, {U'\u2026', "..."},
    {U'\u00B0', "deg"}, {U'\u00A0', " "}, {U'\u00D7', "x"},
};

struct AccentGroup {
    char base;
    const char32_t* characters;
};

// Each group is a zero-terminated string whose letters all fold to base.
constexpr AccentGroup kAccents[] = {
    {'a', U"àáâãäå"}, {'A', U"ÀÁÂÃÄÅ"}, {'e', U"èéêë"},   {'E', U"ÈÉÊË"},
    {'i', U"ìíîï"},   {'I', U"ÌÍÎÏ"},   {'o', U"òóôõöø"}, {'O', U"ÒÓÔÕÖØ"},
    {'u', U"ùúûü"},   {'U', U"ÙÚÛÜ"},   {'n', U"ñ"},      {'N', U"Ñ"},
    {'c', U"ç"},      {'C', U"Ç"},      {'y', U"ýÿ"},     {'Y', U"Ý"},
};

void appendFolded(QString& out, char32_t codePoint) {
    if (codePoint == U'\t') {
        out.append(QLatin1Char(' '));
        return;
    }
    if (codePoint >= 32 && codePoint <= 126) {
        out.append(QLatin1Char(static_cast<char>(codePoint)));
        return;
    }
    // What is left below 128 is the control characters and DEL, which are dropped. From 128 up
    // nothing is dropped, C1 controls included.
    if (codePoint < 128) return;
    for (const auto& r : kReplacements) {
        if (r.character == codePoint) {
            out.append(QLatin1String(r.ascii));
            return;
        }
    }
    for (const auto& group : kAccents) {
        for (const char32_t* c = group.characters; *c; ++c) {
            if (*c == codePoint) {
                out.append(QLatin1Char(group.base));
                return;
            }
        }
    }
    out.append(QLatin1Char('?'));
}

}  // namespace

QString printableAscii(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A proper surrogate pair is one character; a lone surrogate stays a code point of its
        // own and folds to "?" like any other unknown one.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // A pair encoding U+1F600 becomes one code point and so one "?".
            appendFolded(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
            continue;
        }
        appendFolded(out, unit);
    }
    return out;
}

}  // namespace quillo
