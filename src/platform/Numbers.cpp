/*
 * val() reads the number at the start of a text and gives 0 when there is none. saturate() and
 * narrow() pin values beyond int32 to its limits instead of letting them wrap, and toInt32() is
 * val() followed by saturate().
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Numbers {

double val(QStringView text)
{
    // Leading blanks are skipped; then an optional sign, digits, an optional
    // fraction and an optional exponent. Anything else ends the number.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string digits;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        digits += char(text[i++].unicode());
    bool any = false;
    // Only ASCII digits count, since isDigit() also accepts digits of other scripts that strtod
    // cannot read.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits += char(text[i++].unicode());
        any = true;
    }
    if (i < n && text[i] == u'.') {
        std::string frac = ".";
        qsizetype j = i + 1;
        bool fracDigits = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            frac += char(text[j++].unicode());
            fracDigits = true;
        }
        // A point needs digits on at least one side: "5." reads 5 and ".5" reads 0.5, while "." or
        // "-." give 0 below.
        if (fracDigits || any) {
            digits += frac;
            any = any || fracDigits;
            i = j;
        }
    }
    if (!any)
        return 0.0;
    // An exponent is taken only with digits, so "2e" and "2e+" both read as 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::string exp = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exp += char(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exp += char(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            digits += exp;
    }
    // `digits` holds only what was accepted, so strtod reads all of it; a huge exponent gives
    // infinity, which saturate() pins.
    const double value = std::strtod(digits.c_str(), nullptr);
    return value;
}

int32_t saturate(double value)
{
    // Values at or beyond a limit, infinities included, give that limit; others truncate toward
    // zero, so -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

int32_t toInt32(QStringView text)
{
    return saturate(val(text));
}

int32_t narrow(int64_t value)
{
    // For example, 3000000000 gives 2147483647.
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

QString fromInt(int64_t value)
{
    return QString::number(value);
}

}
