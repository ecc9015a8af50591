#pragma once
// The one rule for reading numbers from course files, "Vira.ini" and network
// lines: the decimal number at the start of the text (fraction included), 0
// where the text does not begin with one. Conversions to 32 bits saturate.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace Numbers {
double val(QStringView text);
int32_t saturate(double value);           // NaN gives 0
int32_t toInt32(QStringView text);         // saturate(val(text)), fraction dropped toward zero
int32_t narrow(int64_t value);             // the nearest 32-bit value
QString fromInt(int64_t value);            // decimal, no padding, no plus sign
}
