// The text-to-number conversions of the edits: plain decimal only, anything else is the conversion error.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace {

// Used by both the float table and the integer table; integer expectations are stored as double
// and cast back to int at the check.
struct Case {
    const char* text;
    std::optional<double> value; // nullopt: the conversion error
};

TEST(StrToFloat, AcceptsPlainDecimalOnly) {
    // Accepted: surrounding whitespace, one sign, digits with a point on either side or none, and
    // an exponent that has digits. Rejected: commas, inner spaces, hex, inf and nan, anything
    // above the largest double (1.8e308, 1e400), and non-ASCII digits.
    const Case cases[] = {
        {"12", 12.0},
        {" -7.25 ", -7.25},
        {"\t+3\n", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e+05", 100000.0},
        {"-2.5E-3", -0.0025},
        {"00012", 12.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        // A number too small for a double is still a number: it becomes the nearest one, zero.
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"4.9e-324", 4.9e-324},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1,5", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"-INF", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"1.8e308", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt}, // full-width digits
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.value) {
            // v starts at -1, so a call that throws and leaves v unassigned still fails the value
            // check.
            double v = -1;
            EXPECT_NO_THROW(v = platform::StrToFloat(text)) << c.text;
            EXPECT_EQ(v, *c.value) << c.text;
            // EXPECT_EQ counts -0.0 and 0.0 as equal, so the sign bit is compared separately for
            // the "-1e-400" case.
            EXPECT_EQ(std::signbit(v), std::signbit(*c.value)) << c.text;
        } else {
            try {
                platform::StrToFloat(text);
                // Reached only if no exception was thrown.
                ADD_FAILURE() << "'" << c.text << "' was taken as a number";
            } catch (const platform::EConvertError& e) {
                // The message quotes the input exactly as given, so "  " appears with its spaces.
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
            }
        }
    }
}

TEST(StrToInt, AcceptsPlainIntegersWithinRange) {
    // The accepted range is that of a 32-bit int: 2147483647 and -2147483648 pass, and one beyond
    // either end is an error. Points, exponents, hex and trailing letters are all rejected.
    const Case cases[] = {
        {"50", 50},
        {"  -7 ", -7},
        {"+0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648.0},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.value) {
            int v = -1;
            EXPECT_NO_THROW(v = platform::StrToInt(text)) << c.text;
            // The double expectation is cast back to int, which is exact for every value in this
            // table.
            EXPECT_EQ(v, static_cast<int>(*c.value)) << c.text;
        } else {
            try {
                platform::StrToInt(text);
                ADD_FAILURE() << "'" << c.text << "' was taken as an integer";
            } catch (const platform::EConvertError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }
}

// Found by fuzzing: a text holding a NUL was named only up to the NUL, in the error and in its box.
TEST(ConversionError, NamesTheWholeTextAlsoPastANul) {
    // The bytes are 0x02, NUL and "7". The explicit length of 3 keeps the NUL and what follows it,
    // which reading up to the first NUL would drop.
    const QString text = QString::fromLatin1(QByteArray("\x02\x00"
                                                        "7",
                                                        3));
    std::vector<QString> shown;
    // The hook records the text of each box request and answers IDOK.
    platform::SetMessageBoxHook([&](const platform::BoxRequest& r) {
        shown.push_back(r.text);
        return int(platform::IDOK);
    });
    // The float path runs first, then the integer path, with the same text. Each must quote all
    // three characters, both in the exception and in the box.
    for (bool real : {true, false}) {
        const QString expected = QString::fromLatin1(real ? "'%1' is not a valid floating point value"
                                                          : "'%1' is not a valid integer value")
                                     .arg(text);
        try {
            if (real)
                platform::StrToFloat(text);
            else
                platform::StrToInt(text);
            ADD_FAILURE() << "a text with a NUL was taken as a number";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(e.Message(), expected);
            // Passed a null owner, ShowException must hand the hook exactly the exception's
            // message.
            platform::ShowException(nullptr, e);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), expected);
        }
    }
    // The hook is reset to empty because the lambda refers to the local vector, which goes out of
    // scope after this test.
    platform::SetMessageBoxHook({});
}

} // namespace
