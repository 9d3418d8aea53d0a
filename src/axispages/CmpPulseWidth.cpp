#include "axispages/CmpPulseWidth.h"

#include <iterator>

namespace {
// Item index -> stored value: "Same as command pulse", "1.5 us", "15 us", "30 us", "150 us", "450 us",
// "900 us", "1500 us".
constexpr int kWidths[] = {0, 1, 10, 20, 100, 300, 600, 1000};
} // namespace

int ComboIdx2CmpPwidth(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kWidths)) ? kWidths[index] : 0;
}

int CmpPwidth2ComboIdx(int value) {
    if (value == 0)
        return 0;
    // Any other value below 10, negative ones included, shows "1.5 us".
    int index = 1;
    while (index + 1 < static_cast<int>(std::size(kWidths)) && value >= kWidths[index + 1])
        ++index;
    return index;
}
