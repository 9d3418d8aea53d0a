// Board model names shown by both device-map pages.
#pragma once

#include <cstdint>

// The model name of a board ID; "Unknown" for an ID that names no known model.
const char* GetDeviceName(uint16_t id);
