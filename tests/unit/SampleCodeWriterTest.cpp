/*
 * Checks the sample-code text that WriteCodeSection prints for one axis record, and checks
 * FormatReal. Capture runs a writer on a fresh temporary file and reads back every byte. Section
 * wraps Capture for one section of one axis, and Lines splits that text so tests can index lines;
 * a banner always takes indexes 0 to 3, so a section's first call line is index 4. Each test
 * starts from a ResetZelStructure image, edits one axis record, and compares whole sections or
 * single lines byte for byte. The last test compares FormatReal with printf's "%.16G" over fixed
 * and random doubles.
 */
#include "axispages/SampleCodeWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs a writer on a fresh temporary file and returns every byte it wrote.
template <class Fn> std::string Capture(Fn&& write) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    write(f);
    std::fflush(f);
    // Writers only append to a file that starts empty, so after the flush the position from ftell
    // is the byte count written; rewind is needed before reading back from offset 0.
    std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// Prints one section of one axis and returns its text; the image is only read here.
std::string Section(const TZelData_V2& image, CodeSection s, int axis) {
    return Capture([&](std::FILE* f) { WriteCodeSection(f, image, s, axis); });
}

// The four banner lines, spelled out: empty line, rule, title line, rule.
std::string Banner(const std::string& title, int trailingBlanks) {
    // The trailing-blank count is not derived from the title; each section has its own fixed
    // count, the same for axis 5 and axis 63 (the event mask uses 19 in both), so tests pass it
    // in.
    return "\n/" + std::string(82, '*') + "\n*" + std::string(27, ' ') + title +
           std::string(trailingBlanks, ' ') + "\n" + std::string(82, '*') + "/\n";
}

// Text after the last newline is dropped and each newline closes one entry, so "\nA\n" gives {"",
// "A"}. A banner therefore yields four entries: empty, rule, title, rule.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    return out;
}

// Every test gets an image reset to defaults in SetUp, so edits made by one test never reach
// another; Axis(a) returns that record for editing in place.
class SampleCodeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetZelStructure(image); }
    TZelAxisData& Axis(int a) { return image.AxisData[a]; }
    TZelData_V2 image{};
};

// With no edits, axis 0's Basic I/O section shows the default value of every field it prints,
// including the two-line caution comment before qmxCfgSetUnitSpeed.
TEST_F(SampleCodeTest, BasicIoSectionOfADefaultAxisByteForByte) {
    const std::string expected =
        "\n"
        "/**********************************************************************************\n"
        "*                           Basic I/O Setup (Axis 0)                              \n"
        "**********************************************************************************/\n"
        "qmxCfgSetOutMode (0, 4); // Command pulse output mode\n"
        "qmxCfgSetUnitDist (0, 1); // Unit distance\n"
        "// [CAUTION]: qmxCfgSetUnitSpeed() function must be called before\n"
        "// any other speed setting functions\n"
        "qmxCfgSetUnitSpeed (0, 1); // Unit speed\n"
        "qmxCfgSetInMode (0, qmIMODE_AB1X, FALSE); // Feedback input mode\n"
        "qmxCfgSetFilterAB (0, qmAB_ENC, TRUE); // Feedback input mode\n"
        "qmxCfgSetInOutRatio (0, 1); // In/Out Ratio\n"
        "qmxCfgSetMioProperty (0, qmINP_EN, FALSE); // [INP] Enable\n"
        "qmxCfgSetMioProperty (0, qmINP_LOGIC, qmLOGIC_A); // [INP] Input Logic\n"
        "qmxCfgSetMioProperty (0, qmALM_LOGIC, qmLOGIC_A); // [ALM] Input Logic\n"
        "qmxCfgSetMioProperty (0, qmALM_MODE, 0); // [ALM] Stop mode\n"
        "qmxCfgSetMioProperty (0, qmEL_LOGIC, qmLOGIC_A); // [LIMIT] Input Logic\n"
        "qmxCfgSetMioProperty (0, qmEL_MODE, 0); // [LIMIT] Stop mode\n"
        "qmxCfgSetManExtLimit (0, FALSE/*-EL*/, FALSE, OFF); // [LIMIT] (-)EL OFF(always)\n"
        "qmxCfgSetManExtLimit (0, TRUE/*+EL*/, FALSE, OFF); // [LIMIT] (+)EL OFF(always)\n";
    EXPECT_EQ(Section(image, CodeSection::BasicIo, 0), expected);
}

// Same default image, axis 5, the other four sections; the axis number shows both in the banner
// title and as each call's first argument.
TEST_F(SampleCodeTest, OtherSectionsOfADefaultAxisByteForByte) {
    EXPECT_EQ(
        Section(image, CodeSection::Home, 5),
        Banner("Home Setup (Axis 5)", 30) +
            "qmxCfgSetMioProperty (5, qmORG_LOGIC, qmLOGIC_A); // ORG Input Logic\n"
            "qmxCfgSetMioProperty (5, qmEZ_LOGIC, qmLOGIC_A); // EZ Input Logic\n"
            "qmxCfgSetMioProperty (5, qmERC_OUT, qmLOGIC_A); // Output ERC signal at completion\n"
            "qmxHomeSetConfig (5, 0/*Mode*/, 0/*Z-Count*/, 10/*ESC-Dsit*/, 0/*Offset*/);\n"
            "qmxHomeSetPosClrMode (5, 0); // Home Position Clear Mode\n"
            "qmxHomeSetSpeedPattern (5, qmSMODE_S, 5000, 100000, 100000, 1000); // Home speed pattern\n");
    EXPECT_EQ(
        Section(image, CodeSection::Speed, 5),
        Banner("Speed Setup (Axis 5)", 30) +
            "qmxCfgSetSpeedRange (5, 655350); // Max Speed: The unit of value is always PPS\n"
            "qmxSxOptSetIniSpeed (5, 0); // Initial speed\n"
            "qmxCfgSetSpeedPattern (5, qmSMODE_S, 10000, 100000, 100000); // Speed Mode, Work speed, Accel, "
            "Decel\n");
    // A zero mask prints as "0x0": hex with no padding, and at least one digit.
    EXPECT_EQ(Section(image, CodeSection::EventMask, 5),
              Banner("Event Interrupt Mask (Axis 5)", 19) + "qmxIntSetMask (5, 0x0);\n");
    EXPECT_EQ(
        Section(image, CodeSection::AdvancedIo, 5),
        Banner("Advanced I/O Setup (Axis 5)", 0) +
            "qmxCfgSetMioProperty (5, qmLTC_LOGIC, qmLOGIC_A); // [LTC] Input Logic\n"
            "qmxCfgSetMioProperty (5, qmLTC_LTC2SRC, 0); // [LTC] LTC2 Counter\n"
            "qmxCfgSetMioProperty (5, qmCMP_LOGIC, qmLOGIC_A); // [CMP] Input Logic\n"
            "qmxCfgSetMioProperty (5, qmCMP_PWIDTH, 0); // [CMP] Pulse width gain\n"
            "qmxCfgSetMioProperty (5, qmCLR_SIGTYPE, 0); // [CLR] Signal Type\n"
            "qmxCfgSetMioProperty (5, qmCLR_CNTR, 0x0); // [CLR] target counter mask to clear\n"
            "qmxCfgSetMioProperty (5, qmERC_LOGIC, qmLOGIC_A); // [ERC] Input Logic\n"
            "qmxCfgSetMioProperty (5, qmERC_ONTIME, 6); // [ERC] On Time\n"
            "qmxCfgSetMioProperty (5, qmDR_LOGIC, qmLOGIC_A); // [DR] Input Logic\n"
            "qmxCfgSetMioProperty (5, qmSD_EN, 0); // [SD] Enable\n"
            "qmxCfgSetMioProperty (5, qmSD_LOGIC, qmLOGIC_A); // [SD] Input Logic\n"
            "qmxCfgSetMioProperty (5, qmSD_MODE, 0); // [SD] Mode\n"
            "qmxCfgSetMioProperty (5, qmSD_LATCH, 0); // [SD] Latch\n"
            "qmxCfgSetMioProperty (5, qmSTA_MODE, 0); // [STA] Mode\n"
            "qmxCfgSetMioProperty (5, qmSTA_TRG, 0); // [STA] Signal Type\n"
            "qmxCfgSetMioProperty (5, qmSTP_MODE, 0);\n"
            "qmxCfgSetSoftLimit (5, FALSE, -99999999, 99999999); // [SL] Enable, (-)SW Limit, (+)SW Limit\n"
            "qmxCfgSetMioProperty (5, qmSVON_LOGIC, qmLOGIC_A); // [SVON] Input Logic\n"
            "qmxCfgSetFilterAB (5, qmAB_PULSAR, TRUE); // [PULSAR] Apply filter to PA/PB\n");
}

// Each edited field is checked at a fixed line index; index 4 is the first line after the banner.
TEST_F(SampleCodeTest, EditedValuesPrintInTheirNumberForms) {
    TZelAxisData& r = Axis(2);
    // 0xFFFFFFF9 has low four bits 1001, so only 9 reaches the output.
    r.OutMode = 0xFFFFFFF9; // only the low four bits are the output mode
    r.UnitDist = 0.1;
    // Large and small reals use capital exponent forms, as "%.16G" gives: 1e20 prints 1E+20 and
    // -1.5e-7 prints -1.5E-07.
    r.UnitSpeed = 1e20;
    r.InOutRatio = -1.5e-7;
    r.MaxSpeed = 123456789012345678.0;
    r.VelIni = 2.5;
    r.VMode = 0;
    r.HomeVMode = 1;
    r.HomeMode = 12;
    r.EzCount = -3;
    r.HomeOffset = -0.25;
    r.HomePosClrMode = 2;
    r.IntMask = 0x81;
    r.ClrCntr = 10;
    r.CmpPwidth = 300;
    r.ClrSigType = 3;
    r.SlEnable = 1;
    SetBits(r.MioFlags, mio::ErcOut, 1, 1);
    SetBits(r.MioFlags, mio::StpMode, 2, 3);
    SetBits(r.InWord, inword::InMode, 4, 4);
    SetBits(r.InWord, inword::InInverse, 2, 1);
    SetBits(r.ExtFlags, ext::ElpOff + 1, 1, 1); // only the high bit of the two: still "always off"

    const auto basic = Lines(Section(image, CodeSection::BasicIo, 2));
    // 4 banner lines plus 16 call and comment lines, the same count as the default section, so
    // edited values never add or drop a line.
    ASSERT_EQ(basic.size(), 4u + 16u);
    EXPECT_EQ(basic[4], "qmxCfgSetOutMode (2, 9); // Command pulse output mode");
    EXPECT_EQ(basic[5], "qmxCfgSetUnitDist (2, 0.1); // Unit distance");
    EXPECT_EQ(basic[8], "qmxCfgSetUnitSpeed (2, 1E+20); // Unit speed");
    // An input mode of 4 prints the name qmIMODE_STEP, and an InInverse of 1 prints TRUE instead
    // of the default FALSE.
    EXPECT_EQ(basic[9], "qmxCfgSetInMode (2, qmIMODE_STEP, TRUE); // Feedback input mode");
    EXPECT_EQ(basic[11], "qmxCfgSetInOutRatio (2, -1.5E-07); // In/Out Ratio");
    EXPECT_EQ(basic[18], "qmxCfgSetManExtLimit (2, FALSE/*-EL*/, FALSE, OFF); // [LIMIT] (-)EL OFF(always)");
    // Only the (+)EL line changes its third argument; the final OFF stays, as the ExtFlags comment
    // above expects.
    EXPECT_EQ(basic[19], "qmxCfgSetManExtLimit (2, TRUE/*+EL*/, TRUE, OFF); // [LIMIT] (+)EL OFF(always)");

    const auto home = Lines(Section(image, CodeSection::Home, 2));
    EXPECT_EQ(home[6], "qmxCfgSetMioProperty (2, qmERC_OUT, qmLOGIC_B); // Output ERC signal at completion");
    // HomeMode 12, EzCount -3 and HomeOffset -0.25 print as plain signed numbers; the escape
    // distance keeps its default 10.
    EXPECT_EQ(home[7], "qmxHomeSetConfig (2, 12/*Mode*/, -3/*Z-Count*/, 10/*ESC-Dsit*/, -0.25/*Offset*/);");
    EXPECT_EQ(home[8], "qmxHomeSetPosClrMode (2, 2); // Home Position Clear Mode");
    // HomeVMode 1 prints qmSMODE_T here, while VMode 0 prints qmSMODE_C below; the defaults print
    // qmSMODE_S for both.
    EXPECT_EQ(home[9],
              "qmxHomeSetSpeedPattern (2, qmSMODE_T, 5000, 100000, 100000, 1000); // Home speed pattern");

    const auto speed = Lines(Section(image, CodeSection::Speed, 2));
    // 123456789012345678 keeps 16 significant digits and rounds the last one up:
    // 1.234567890123457E+17.
    EXPECT_EQ(
        speed[4],
        "qmxCfgSetSpeedRange (2, 1.234567890123457E+17); // Max Speed: The unit of value is always PPS");
    EXPECT_EQ(speed[5], "qmxSxOptSetIniSpeed (2, 2.5); // Initial speed");
    EXPECT_EQ(speed[6], "qmxCfgSetSpeedPattern (2, qmSMODE_C, 10000, 100000, 100000); // Speed Mode, Work "
                        "speed, Accel, Decel");

    EXPECT_EQ(Lines(Section(image, CodeSection::EventMask, 2))[4], "qmxIntSetMask (2, 0x81);");

    const auto adv = Lines(Section(image, CodeSection::AdvancedIo, 2));
    EXPECT_EQ(adv[7], "qmxCfgSetMioProperty (2, qmCMP_PWIDTH, 300); // [CMP] Pulse width gain");
    EXPECT_EQ(adv[8], "qmxCfgSetMioProperty (2, qmCLR_SIGTYPE, 3); // [CLR] Signal Type");
    // ClrCntr 10 prints in capital hex as 0xA, while CmpPwidth 300 and ClrSigType 3 stay decimal.
    EXPECT_EQ(adv[9], "qmxCfgSetMioProperty (2, qmCLR_CNTR, 0xA); // [CLR] target counter mask to clear");
    EXPECT_EQ(adv[19], "qmxCfgSetMioProperty (2, qmSTP_MODE, 3);");
    EXPECT_EQ(adv[20],
              "qmxCfgSetSoftLimit (2, TRUE, -99999999, 99999999); // [SL] Enable, (-)SW Limit, (+)SW Limit");
}

TEST_F(SampleCodeTest, WholeMasksPrintInCapitalHexWithoutLeadingZeros) {
    Axis(0).IntMask = 0xFFFFFFFF;
    // As an int16_t this value is negative, yet it must print as 0x8000, not as a 32-bit
    // 0xFFFF8000.
    Axis(0).ClrCntr = static_cast<int16_t>(0x8000); // a 16-bit mask prints its 16 bits
    EXPECT_EQ(Lines(Section(image, CodeSection::EventMask, 0))[4], "qmxIntSetMask (0, 0xFFFFFFFF);");
    EXPECT_EQ(Lines(Section(image, CodeSection::AdvancedIo, 0))[9],
              "qmxCfgSetMioProperty (0, qmCLR_CNTR, 0x8000); // [CLR] target counter mask to clear");
}

// Each MioFlags bit reaches exactly its own line, with its own name table.
TEST_F(SampleCodeTest, EveryFlagBitReachesExactlyItsLine) {
    struct Case {
        int bit;
        CodeSection section;
        int line; // index among the section's lines, banner included
        const char* text;
    };
    const Case cases[] = {
        {mio::InpEnable, CodeSection::BasicIo, 12,
         "qmxCfgSetMioProperty (1, qmINP_EN, TRUE); // [INP] Enable"},
        {mio::InpLogic, CodeSection::BasicIo, 13,
         "qmxCfgSetMioProperty (1, qmINP_LOGIC, qmLOGIC_B); // [INP] Input Logic"},
        {mio::AlmLogic, CodeSection::BasicIo, 14,
         "qmxCfgSetMioProperty (1, qmALM_LOGIC, qmLOGIC_B); // [ALM] Input Logic"},
        {mio::AlmMode, CodeSection::BasicIo, 15,
         "qmxCfgSetMioProperty (1, qmALM_MODE, 1); // [ALM] Stop mode"},
        {mio::ElLogic, CodeSection::BasicIo, 16,
         "qmxCfgSetMioProperty (1, qmEL_LOGIC, qmLOGIC_B); // [LIMIT] Input Logic"},
        {mio::ElMode, CodeSection::BasicIo, 17,
         "qmxCfgSetMioProperty (1, qmEL_MODE, 1); // [LIMIT] Stop mode"},
        {mio::OrgLogic, CodeSection::Home, 4,
         "qmxCfgSetMioProperty (1, qmORG_LOGIC, qmLOGIC_B); // ORG Input Logic"},
        {mio::EzLogic, CodeSection::Home, 5,
         "qmxCfgSetMioProperty (1, qmEZ_LOGIC, qmLOGIC_B); // EZ Input Logic"},
        {mio::ErcOut, CodeSection::Home, 6,
         "qmxCfgSetMioProperty (1, qmERC_OUT, qmLOGIC_B); // Output ERC signal at completion"},
        {mio::LtcLogic, CodeSection::AdvancedIo, 4,
         "qmxCfgSetMioProperty (1, qmLTC_LOGIC, qmLOGIC_B); // [LTC] Input Logic"},
        {mio::Ltc2Src, CodeSection::AdvancedIo, 5,
         "qmxCfgSetMioProperty (1, qmLTC_LTC2SRC, 1); // [LTC] LTC2 Counter"},
        {mio::CmpLogic, CodeSection::AdvancedIo, 6,
         "qmxCfgSetMioProperty (1, qmCMP_LOGIC, qmLOGIC_B); // [CMP] Input Logic"},
        {mio::ErcLogic, CodeSection::AdvancedIo, 10,
         "qmxCfgSetMioProperty (1, qmERC_LOGIC, qmLOGIC_B); // [ERC] Input Logic"},
        {mio::DrLogic, CodeSection::AdvancedIo, 12,
         "qmxCfgSetMioProperty (1, qmDR_LOGIC, qmLOGIC_B); // [DR] Input Logic"},
        {mio::SdEnable, CodeSection::AdvancedIo, 13, "qmxCfgSetMioProperty (1, qmSD_EN, 1); // [SD] Enable"},
        {mio::SdLogic, CodeSection::AdvancedIo, 14,
         "qmxCfgSetMioProperty (1, qmSD_LOGIC, qmLOGIC_B); // [SD] Input Logic"},
        {mio::SdMode, CodeSection::AdvancedIo, 15, "qmxCfgSetMioProperty (1, qmSD_MODE, 1); // [SD] Mode"},
        {mio::SdLatch, CodeSection::AdvancedIo, 16, "qmxCfgSetMioProperty (1, qmSD_LATCH, 1); // [SD] Latch"},
        {mio::StaMode, CodeSection::AdvancedIo, 17, "qmxCfgSetMioProperty (1, qmSTA_MODE, 1); // [STA] Mode"},
        {mio::StaSigType, CodeSection::AdvancedIo, 18,
         "qmxCfgSetMioProperty (1, qmSTA_TRG, 1); // [STA] Signal Type"},
        {mio::StpMode, CodeSection::AdvancedIo, 19, "qmxCfgSetMioProperty (1, qmSTP_MODE, 1);"},
        {mio::StpMode + 1, CodeSection::AdvancedIo, 19, "qmxCfgSetMioProperty (1, qmSTP_MODE, 2);"},
        {mio::SvonLogic, CodeSection::AdvancedIo, 21,
         "qmxCfgSetMioProperty (1, qmSVON_LOGIC, qmLOGIC_B); // [SVON] Input Logic"},
    };
    // Baseline lines of every section that holds flag lines, taken from the default image with no
    // MioFlags edits.
    const CodeSection sections[] = {CodeSection::BasicIo, CodeSection::Home, CodeSection::AdvancedIo};
    std::vector<std::vector<std::string>> plain;
    for (CodeSection s : sections)
        plain.push_back(Lines(Section(image, s, 1)));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The image is reset before each case, so exactly one MioFlags bit is set while the
        // sections are printed.
        ResetZelStructure(image);
        Axis(1).MioFlags = 1u << c.bit;
        for (std::size_t k = 0; k < std::size(sections); ++k) {
            auto lines = Lines(Section(image, sections[k], 1));
            // A flag bit never changes how many lines a section has, so lines can be compared
            // index by index.
            ASSERT_EQ(lines.size(), plain[k].size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (sections[k] == c.section && static_cast<int>(i) == c.line)
                    EXPECT_EQ(lines[i], c.text);
                else
                    EXPECT_EQ(lines[i], plain[k][i]) << "line " << i;
            }
        }
    }
}

TEST_F(SampleCodeTest, ValuesOutsideANameTablePrintAsTheirNumber) {
    TZelAxisData& r = Axis(0);
    // Input mode 5 and inverse flag 2 have no name in their tables, so the line shows the raw
    // numbers 5 and 2 instead of a name or TRUE/FALSE.
    SetBits(r.InWord, inword::InMode, 4, 5);
    SetBits(r.InWord, inword::InInverse, 2, 2);
    r.SlEnable = 7;
    r.VMode = 3;
    r.HomeVMode = -1;
    EXPECT_EQ(Lines(Section(image, CodeSection::BasicIo, 0))[9],
              "qmxCfgSetInMode (0, 5, 2); // Feedback input mode");
    EXPECT_EQ(Lines(Section(image, CodeSection::AdvancedIo, 0))[20],
              "qmxCfgSetSoftLimit (0, 7, -99999999, 99999999); // [SL] Enable, (-)SW Limit, (+)SW Limit");
    EXPECT_EQ(Lines(Section(image, CodeSection::Speed, 0))[6],
              "qmxCfgSetSpeedPattern (0, 3, 10000, 100000, 100000); // Speed Mode, Work speed, Accel, Decel");
    EXPECT_EQ(Lines(Section(image, CodeSection::Home, 0))[9],
              "qmxHomeSetSpeedPattern (0, -1, 5000, 100000, 100000, 1000); // Home speed pattern");
    // The most negative values of each field print in full decimal, with no wrap or truncation.
    r.SlEnable = -32768;
    r.VMode = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(
        Lines(Section(image, CodeSection::AdvancedIo, 0))[20],
        "qmxCfgSetSoftLimit (0, -32768, -99999999, 99999999); // [SL] Enable, (-)SW Limit, (+)SW Limit");
    EXPECT_EQ(Lines(Section(image, CodeSection::Speed, 0))[6],
              "qmxCfgSetSpeedPattern (0, -2147483648, 10000, 100000, 100000); // Speed Mode, Work speed, "
              "Accel, Decel");
}

// Axis -1 and kNumAxisRecords both print nothing at all, not even a banner, for every section.
TEST_F(SampleCodeTest, AxesOutsideTheRecordsWriteNothing) {
    for (CodeSection s : kCodeAllOrder) {
        EXPECT_EQ(Section(image, s, -1), "");
        EXPECT_EQ(Section(image, s, kNumAxisRecords), "");
    }
    // Axis 63 is still inside the records and prints normally with its own mask.
    Axis(63).IntMask = 0x2;
    EXPECT_EQ(Section(image, CodeSection::EventMask, 63),
              Banner("Event Interrupt Mask (Axis 63)", 19) + "qmxIntSetMask (63, 0x2);\n");
}

// Each call writes at the current file position: text already in the file stays, and two sections
// follow each other with no extra blank line.
TEST_F(SampleCodeTest, SectionsAppendAtTheFilePositionWithoutGaps) {
    const std::string event = Section(image, CodeSection::EventMask, 0);
    const std::string speed = Section(image, CodeSection::Speed, 1);
    const std::string both = Capture([&](std::FILE* f) {
        std::fputs("// head\n", f);
        WriteCodeSection(f, image, CodeSection::EventMask, 0);
        WriteCodeSection(f, image, CodeSection::Speed, 1);
    });
    EXPECT_EQ(both, "// head\n" + event + speed);
    EXPECT_EQ(event.front(), '\n'); // the banner's empty line; nothing after the last line
    // The section ends with exactly one newline; the only blank line between sections is the one
    // that opens the next banner.
    EXPECT_NE(event.substr(event.size() - 2), "\n\n");
}

// Default body lines per section are 16, 6, 3, 1 and 19, which sum to 45; each of the five
// sections adds 4 banner lines.
TEST_F(SampleCodeTest, AllFiveSectionsOfOneAxisHave45Lines) {
    const std::string text = Capture([&](std::FILE* f) {
        for (CodeSection s : kCodeAllOrder)
            WriteCodeSection(f, image, s, 7);
    });
    const auto lines = Lines(text);
    EXPECT_EQ(lines.size(), 5u * 4u + 45u);
    std::vector<std::string> titles;
    // Title lines start with "*" and blanks. The substring runs from offset 28 (after the star and
    // 27 spaces) to the closing parenthesis, inclusive, so its length is the index of ')' minus
    // 27.
    for (const auto& l : lines)
        if (l.rfind("*  ", 0) == 0)
            titles.push_back(l.substr(28, l.find(')') - 27));
    // Titles must appear in the order kCodeAllOrder gives.
    EXPECT_EQ(titles, (std::vector<std::string>{"Basic I/O Setup (Axis 7)", "Home Setup (Axis 7)",
                                                "Speed Setup (Axis 7)", "Event Interrupt Mask (Axis 7)",
                                                "Advanced I/O Setup (Axis 7)"}));
}

// FormatReal must agree with "%.16G" of the "C" locale (the locale these tests run in).
TEST(FormatRealTest, MatchesPrintfG16) {
    // Fixed cases cover signed zero and the points where %G changes form. 1e15 prints in full
    // while 1e16 switches to an exponent, since exponents of 16 or more use E notation at
    // precision 16. 1e-4 prints as 0.0001 while 1e-5 prints 1E-05. They also include a subnormal
    // and both finite extremes.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  655350.0,
                                  -99999999.0,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e-4,
                                  1e-5,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  123456789.125,
                                  1e308,
                                  5e-324,
                                  9.999999999999999e15,
                                  0.30000000000000004,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest()};
    // A fixed seed keeps the run repeatable. Random 64-bit patterns read as doubles cover every
    // exponent; infinities and NaNs are skipped here and checked on their own after the loop.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<uint64_t> bits;
    while (values.size() < 2000) {
        const double d = std::bit_cast<double>(bits(rng));
        if (std::isfinite(d))
            values.push_back(d);
    }
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.16G", v);
        // hexfloat in the failure message shows the exact bits of a failing value.
        EXPECT_STREQ(FormatReal(v).c_str(), expected) << std::hexfloat << v;
    }
    // Non-finite values print in the capital forms that %G uses: INF, -INF and NAN.
    EXPECT_STREQ(FormatReal(std::numeric_limits<double>::infinity()).c_str(), "INF");
    EXPECT_STREQ(FormatReal(-std::numeric_limits<double>::infinity()).c_str(), "-INF");
    EXPECT_STREQ(FormatReal(std::numeric_limits<double>::quiet_NaN()).c_str(), "NAN");
}

} // namespace
