#include "devices/DevMap.h"
