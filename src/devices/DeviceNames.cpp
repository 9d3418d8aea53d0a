#include "devices/DeviceNames.h"

namespace {

struct TModelName {
    uint16_t id;
    const char* name;
};

// 0xC8nn are motion boards, 0xD7nn digital-I/O boards; one table serves both maps.
constexpr TModelName kModels[] = {
    {0xC801, "VARN-QX801"}, {0xC802, "VARN-QX802"},  {0xC804, "VARN-QX804"}, {0xC808, "VARN-QX808"},
    {0xC834, "VARN-QX834"}, {0xC844, "VARN-QX804a"}, {0xD701, "VARN-PM701"}, {0xD702, "VARN-PM702"},
    {0xD703, "VARN-PM703"}, {0xD704, "VARN-PM704"},  {0xD714, "VARN-PM714"}, {0xD724, "VARN-PM724"},
};

} // namespace

const char* GetDeviceName(uint16_t id) {
    for (const auto& m : kModels)
        if (m.id == id)
            return m.name;
    return "Unknown";
}
