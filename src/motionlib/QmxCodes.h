// The codes that the pages hand to the motion library: the signal properties of qmxCfgSetMioProperty, the
// capabilities of qmxAdvGetAxisCapability and the end limits of qmxCfgSetManExtLimit. The library receives
// these numbers as they stand; each has its own type, so that a bit position of the document's words or
// a code of another kind cannot be passed in its place.
#pragma once

#include <concepts>

// Property codes of qmxCfgSetMioProperty, with the names the sample code gives them. A logic takes the
// item index of its list (0 or 1).
enum class MioProperty : int {
    AlmLogic = 0,    // qmALM_LOGIC
    DrLogic = 3,     // qmDR_LOGIC
    ElLogic = 4,     // qmEL_LOGIC
    ErcLogic = 6,    // qmERC_LOGIC
    EzLogic = 8,     // qmEZ_LOGIC
    InpLogic = 10,   // qmINP_LOGIC
    LtcLogic = 11,   // qmLTC_LOGIC
    OrgLogic = 13,   // qmORG_LOGIC
    SdLogic = 15,    // qmSD_LOGIC
    StaSigType = 19, // qmSTA_TRG: the STA signal type
    ClrSigType = 22, // qmCLR_SIGTYPE: the CLR signal type
    ErcOnTime = 24,  // qmERC_ONTIME
    SvonLogic = 25,  // qmSVON_LOGIC: the servo-on logic
};

// Capability ids of qmxAdvGetAxisCapability.
enum class AxisCapability : int {
    OutModes6And7 = 0, // the command-pulse output modes 6 and 7 ("CCW & CW")
    ManExtLimit = 1,   // switching an end limit always off with qmxCfgSetManExtLimit
};

// The end limit that qmxCfgSetManExtLimit switches.
enum class ExtLimitEnd : int {
    Minus = 0, // -EL
    Plus = 1,  // +EL
};

// The number the library receives for a code.
template <class Code>
concept QmxCodeType =
    std::same_as<Code, MioProperty> || std::same_as<Code, AxisCapability> || std::same_as<Code, ExtLimitEnd>;
constexpr int QmxCode(QmxCodeType auto code) {
    return static_cast<int>(code);
}
