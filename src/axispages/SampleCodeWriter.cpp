/*
 * Turns one axis record into lines of sample source text. Each Write*Code function prints a
 * banner, then one library call per setting, reading plain fields and bit fields of the record and
 * printing them through FormatReal, the name tables or plain integers. WriteCodeSection picks one
 * axis's record out of a whole image and hands it to one of the five writers by section. The
 * writers share no state and each appends at the file's current position, so the order in which
 * callers invoke them is the order of sections in the output.
 */
#include "axispages/SampleCodeWriter.h"

#include <charconv>
#include <cstring>

namespace {

// A name from one of the name tables, or the stored value as a number when the table has no entry for
// it: a document written elsewhere may hold such a value, and it must not print as a neighbour's name.
struct NameText {
    // Sixteen chars hold the longest table name, qmIMODE_CWCCW with its 13 characters, plus the
    // terminator; snprintf keeps any text to 15 characters.
    char text[16];
    // The pointer is valid as long as the NameText is; a temporary built inside one fprintf call
    // lasts until that call returns.
    const char* c_str() const { return text; }
};

// N is the table's length, deduced from the array, so adding a name needs no count change. The
// sign test runs before the unsigned cast, so -1 prints as "-1" instead of wrapping to a huge
// index. Example: Logic(1) gives "qmLOGIC_B" and Logic(2) gives "2".
template <std::size_t N> NameText NameOf(const char* const (&table)[N], long value) {
    NameText out{};
    if (value >= 0 && static_cast<unsigned long>(value) < N)
        std::snprintf(out.text, sizeof out.text, "%s", table[value]);
    else
        std::snprintf(out.text, sizeof out.text, "%ld", value);
    return out;
}

// Indexed by the stored value: 0 is FALSE and 1 is TRUE; any other value prints as its number.
constexpr const char* kBoolNames[] = {"FALSE", "TRUE"};
constexpr const char* kLogicNames[] = {"qmLOGIC_A", "qmLOGIC_B"};
// Indexed by the 4-bit input-mode field, so stored values 5 to 15 print as numbers.
constexpr const char* kInModeNames[] = {"qmIMODE_AB1X", "qmIMODE_AB2X", "qmIMODE_AB4X", "qmIMODE_CWCCW",
                                        "qmIMODE_STEP"};
// Indexed by the speed-mode fields HomeVMode and VMode.
constexpr const char* kSpeedModeNames[] = {"qmSMODE_C", "qmSMODE_T", "qmSMODE_S"};

NameText Bool(long v) {
    return NameOf(kBoolNames, v);
}
NameText Logic(long v) {
    return NameOf(kLogicNames, v);
}
// Reads the single bit at position bit of MioFlags as 0 or 1. It is widened to long so the same
// value serves both the %ld conversions and the name tables.
long Mio(const TZelAxisData& r, int bit) {
    return static_cast<long>(GetBits(r.MioFlags, bit, 1));
}

// An empty line, the top rule, the title line and the bottom rule.
void WriteBanner(std::FILE* f, const char* title, int axis, int trailingBlanks) {
    // The same rule opens and closes the banner. With the slash before the first rule and the
    // slash after the second, the whole banner is one block comment in the generated source.
    static constexpr char kStars[] =
        "**********************************************************************************";
    static_assert(sizeof kStars - 1 == 82);
    // The title line starts with an asterisk and 27 blanks, so it stays inside the block comment.
    std::fprintf(f, "\n/%s\n*                           ", kStars);
    // The title itself is the format string, and axis fills its %d; each caller passes a title
    // with exactly one %d.
    std::fprintf(f, title, axis);
    // %*s pads the empty string to trailingBlanks blanks. Callers pass 30, 19 or 0.
    std::fprintf(f, "%*s\n%s/\n", trailingBlanks, "", kStars);
}

} // namespace

// The last byte of the buffer is kept for the terminator written after the digits. Uppercasing
// touches only letters, so digits, signs and the point pass through: 1e-05 comes out as "1E-05"
// and 1e+20 as "1E+20".
RealText FormatReal(double value) {
    RealText out{};
    // std::to_chars with a precision formats exactly as printf's %g in the "C" locale.
    const auto res =
        std::to_chars(out.text, out.text + sizeof out.text - 1, value, std::chars_format::general, 16);
    *res.ptr = '\0';
    for (char* p = out.text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A'); // "e" of the exponent, "inf", "nan"
    return out;
}

// The output order matters: the caution text sits directly above qmxCfgSetUnitSpeed. In
// kCodeAllOrder this section comes before Speed, so its unit-speed call precedes every speed call
// in Code All output.
void WriteBasicIoCode(std::FILE* f, const TZelAxisData& r, int a) {
    WriteBanner(f, "Basic I/O Setup (Axis %d)", a, 30);
    std::fprintf(f, "qmxCfgSetOutMode (%d, %d); // Command pulse output mode\n", a,
                 static_cast<int>(GetBits(r.OutMode, 0, 4)));
    std::fprintf(f, "qmxCfgSetUnitDist (%d, %s); // Unit distance\n", a, FormatReal(r.UnitDist).c_str());
    std::fputs("// [CAUTION]: qmxCfgSetUnitSpeed() function must be called before\n"
               "// any other speed setting functions\n",
               f);
    std::fprintf(f, "qmxCfgSetUnitSpeed (%d, %s); // Unit speed\n", a, FormatReal(r.UnitSpeed).c_str());
    // The inverse flag is two bits wide and reaches Bool unchanged: a stored 1 prints TRUE, but a
    // stored 2 or 3 prints as its number.
    std::fprintf(f, "qmxCfgSetInMode (%d, %s, %s); // Feedback input mode\n", a,
                 NameOf(kInModeNames, GetBits(r.InWord, inword::InMode, 4)).c_str(),
                 Bool(GetBits(r.InWord, inword::InInverse, 2)).c_str());
    std::fprintf(f, "qmxCfgSetFilterAB (%d, qmAB_ENC, %s); // Feedback input mode\n", a,
                 Bool(GetBits(r.InWord, inword::EncFilter, 1)).c_str());
    std::fprintf(f, "qmxCfgSetInOutRatio (%d, %s); // In/Out Ratio\n", a, FormatReal(r.InOutRatio).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmINP_EN, %s); // [INP] Enable\n", a,
                 Bool(Mio(r, mio::InpEnable)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmINP_LOGIC, %s); // [INP] Input Logic\n", a,
                 Logic(Mio(r, mio::InpLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmALM_LOGIC, %s); // [ALM] Input Logic\n", a,
                 Logic(Mio(r, mio::AlmLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmALM_MODE, %ld); // [ALM] Stop mode\n", a,
                 Mio(r, mio::AlmMode));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmEL_LOGIC, %s); // [LIMIT] Input Logic\n", a,
                 Logic(Mio(r, mio::ElLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmEL_MODE, %ld); // [LIMIT] Stop mode\n", a,
                 Mio(r, mio::ElMode));
    // Here the two ElnOff bits are first reduced to 0 or 1, so either bit set prints TRUE; the
    // ElpOff line below does the same.
    std::fprintf(f, "qmxCfgSetManExtLimit (%d, FALSE/*-EL*/, %s, OFF); // [LIMIT] (-)EL OFF(always)\n", a,
                 Bool(GetBits(r.ExtFlags, ext::ElnOff, 2) != 0).c_str());
    std::fprintf(f, "qmxCfgSetManExtLimit (%d, TRUE/*+EL*/, %s, OFF); // [LIMIT] (+)EL OFF(always)\n", a,
                 Bool(GetBits(r.ExtFlags, ext::ElpOff, 2) != 0).c_str());
}

// Integer fields are cast to int so they match the %d conversions.
void WriteHomeCode(std::FILE* f, const TZelAxisData& r, int a) {
    WriteBanner(f, "Home Setup (Axis %d)", a, 30);
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmORG_LOGIC, %s); // ORG Input Logic\n", a,
                 Logic(Mio(r, mio::OrgLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmEZ_LOGIC, %s); // EZ Input Logic\n", a,
                 Logic(Mio(r, mio::EzLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmERC_OUT, %s); // Output ERC signal at completion\n", a,
                 Logic(Mio(r, mio::ErcOut)).c_str());
    std::fprintf(f, "qmxHomeSetConfig (%d, %d/*Mode*/, %d/*Z-Count*/, %s/*ESC-Dsit*/, %s/*Offset*/);\n", a,
                 static_cast<int>(r.HomeMode), static_cast<int>(r.EzCount), FormatReal(r.EscDist).c_str(),
                 FormatReal(r.HomeOffset).c_str());
    std::fprintf(f, "qmxHomeSetPosClrMode (%d, %d); // Home Position Clear Mode\n", a,
                 static_cast<int>(r.HomePosClrMode));
    // A HomeVMode outside the table prints as its number. The four reals follow in the order
    // velocity, acceleration, deceleration, reverse velocity.
    std::fprintf(f, "qmxHomeSetSpeedPattern (%d, %s, %s, %s, %s, %s); // Home speed pattern\n", a,
                 NameOf(kSpeedModeNames, r.HomeVMode).c_str(), FormatReal(r.HomeVel).c_str(),
                 FormatReal(r.HomeAcc).c_str(), FormatReal(r.HomeDec).c_str(),
                 FormatReal(r.HomeRevVel).c_str());
}

void WriteSpeedCode(std::FILE* f, const TZelAxisData& r, int a) {
    WriteBanner(f, "Speed Setup (Axis %d)", a, 30);
    std::fprintf(f, "qmxCfgSetSpeedRange (%d, %s); // Max Speed: The unit of value is always PPS\n", a,
                 FormatReal(r.MaxSpeed).c_str());
    std::fprintf(f, "qmxSxOptSetIniSpeed (%d, %s); // Initial speed\n", a, FormatReal(r.VelIni).c_str());
    // VMode is named the same way as HomeVMode in the home section.
    std::fprintf(f, "qmxCfgSetSpeedPattern (%d, %s, %s, %s, %s); // Speed Mode, Work speed, Accel, Decel\n",
                 a, NameOf(kSpeedModeNames, r.VMode).c_str(), FormatReal(r.Vel).c_str(),
                 FormatReal(r.Acc).c_str(), FormatReal(r.Dec).c_str());
}

void WriteEventMaskCode(std::FILE* f, const TZelAxisData& r, int a) {
    WriteBanner(f, "Event Interrupt Mask (Axis %d)", a, 19);
    // The mask is cast to unsigned, as %X requires, and printed in hex.
    std::fprintf(f, "qmxIntSetMask (%d, 0x%X);\n", a, static_cast<unsigned>(r.IntMask));
}

void WriteAdvancedIoCode(std::FILE* f, const TZelAxisData& r, int a) {
    // The blank count is 0, so no padding follows this title.
    WriteBanner(f, "Advanced I/O Setup (Axis %d)", a, 0);
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmLTC_LOGIC, %s); // [LTC] Input Logic\n", a,
                 Logic(Mio(r, mio::LtcLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmLTC_LTC2SRC, %ld); // [LTC] LTC2 Counter\n", a,
                 Mio(r, mio::Ltc2Src));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmCMP_LOGIC, %s); // [CMP] Input Logic\n", a,
                 Logic(Mio(r, mio::CmpLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmCMP_PWIDTH, %d); // [CMP] Pulse width gain\n", a,
                 static_cast<int>(r.CmpPwidth));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmCLR_SIGTYPE, %d); // [CLR] Signal Type\n", a,
                 static_cast<int>(r.ClrSigType));
    // The counter-clear mask is a 16-bit field: its bits print as they are stored.
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmCLR_CNTR, 0x%X); // [CLR] target counter mask to clear\n", a,
                 static_cast<unsigned>(static_cast<uint16_t>(r.ClrCntr)));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmERC_LOGIC, %s); // [ERC] Input Logic\n", a,
                 Logic(Mio(r, mio::ErcLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmERC_ONTIME, %d); // [ERC] On Time\n", a,
                 static_cast<int>(r.ErcOnTime));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmDR_LOGIC, %s); // [DR] Input Logic\n", a,
                 Logic(Mio(r, mio::DrLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSD_EN, %ld); // [SD] Enable\n", a, Mio(r, mio::SdEnable));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSD_LOGIC, %s); // [SD] Input Logic\n", a,
                 Logic(Mio(r, mio::SdLogic)).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSD_MODE, %ld); // [SD] Mode\n", a, Mio(r, mio::SdMode));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSD_LATCH, %ld); // [SD] Latch\n", a, Mio(r, mio::SdLatch));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSTA_MODE, %ld); // [STA] Mode\n", a, Mio(r, mio::StaMode));
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSTA_TRG, %ld); // [STA] Signal Type\n", a,
                 Mio(r, mio::StaSigType));
    // STP mode is two bits wide, so it is read directly and not through Mio, which takes one bit;
    // values 0 to 3 print as numbers.
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSTP_MODE, %d);\n", a,
                 static_cast<int>(GetBits(r.MioFlags, mio::StpMode, 2)));
    // SlEnable is a whole field, not a bit, so values other than 0 or 1 print as numbers.
    std::fprintf(f, "qmxCfgSetSoftLimit (%d, %s, %s, %s); // [SL] Enable, (-)SW Limit, (+)SW Limit\n", a,
                 Bool(r.SlEnable).c_str(), FormatReal(r.SlNegVal).c_str(), FormatReal(r.SlPosVal).c_str());
    std::fprintf(f, "qmxCfgSetMioProperty (%d, qmSVON_LOGIC, %s); // [SVON] Input Logic\n", a,
                 Logic(Mio(r, mio::SvonLogic)).c_str());
    std::fprintf(f, "qmxCfgSetFilterAB (%d, qmAB_PULSAR, %s); // [PULSAR] Apply filter to PA/PB\n", a,
                 Bool(GetBits(r.ExtFlags, ext::PlsrFilter, 1)).c_str());
}

void WriteCodeSection(std::FILE* file, const TZelData_V2& image, CodeSection section, int axis) {
    // The axis is checked before AxisData is indexed, so an out-of-range axis neither reads
    // outside the array nor writes a banner.
    if (axis < 0 || axis >= kNumAxisRecords)
        return;
    const TZelAxisData& rec = image.AxisData[axis];
    // There is no default case: a section value outside the five writes nothing.
    switch (section) {
    case CodeSection::BasicIo:
        WriteBasicIoCode(file, rec, axis);
        break;
    case CodeSection::Home:
        WriteHomeCode(file, rec, axis);
        break;
    case CodeSection::Speed:
        WriteSpeedCode(file, rec, axis);
        break;
    case CodeSection::EventMask:
        WriteEventMaskCode(file, rec, axis);
        break;
    case CodeSection::AdvancedIo:
        WriteAdvancedIoCode(file, rec, axis);
        break;
    }
}
