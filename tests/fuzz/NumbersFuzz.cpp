// StrToFloat and StrToInt on any text: the input read as UTF-8 and as 8-bit text of another encoding.
// Properties: a conversion either gives a finite number or throws EConvertError with the standard
// message naming the text; a text taken as a number holds only blanks, digits, signs, a point and an
// exponent; an integer text is also a real text of the same value; and what the program prints of a
// number reads back as the same number.
#include <QString>
#include <cmath>

#include "FuzzSupport.h"
#include "platform/Platform.h"

namespace {

bool Float(const QString& text, double* v) {
    try {
        *v = platform::StrToFloat(text);
        return true;
    } catch (const platform::EConvertError& e) {
        FUZZ_CHECK(e.Message() == QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return false;
    }
}

bool Int(const QString& text, int* v) {
    try {
        *v = platform::StrToInt(text);
        return true;
    } catch (const platform::EConvertError& e) {
        FUZZ_CHECK(e.Message() == QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
}

void Check(const QString& text) {
    double f = 0;
    const bool isFloat = Float(text, &f);
    if (isFloat) {
        FUZZ_CHECK(std::isfinite(f));
        for (QChar c : text.trimmed())
            FUZZ_CHECK(c.unicode() < 128 && QByteArrayView("0123456789+-.eE").contains(char(c.unicode())));
        double back = 0;
        FUZZ_CHECK(Float(QString::number(f, 'g', 17), &back) && back == f);
    }
    int i = 0;
    if (Int(text, &i)) {
        FUZZ_CHECK(isFloat && f == i);
        int back = 0;
        FUZZ_CHECK(Int(QString::number(i), &back) && back == i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(QString::fromUtf8(bytes));
    Check(QString::fromLatin1(bytes));
    return 0;
}
