/*
 * Looks a board ID up in the known-model table; otherwise "Unknown".
 */
#include "devices/DeviceNames.h"

#include "devices/BoardModels.h"

const char* GetDeviceName(uint16_t id) {
    for (const TBoardModel& m : kBoardModels)
        if (m.id == id)
            return m.name;
    return "Unknown";
}
