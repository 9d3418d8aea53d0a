// The sample-code writer: turns the per-axis settings of the document into source text that makes the
// same settings through calls of the motion library. Plain core: it reads only the image it is given.
#pragma once

#include <cstdio>

#include "document/ZelData.h"

// A real number as "%.16G" prints it in the "C" locale (at most 16 significant digits, no trailing
// zeros, capital E). Independent of the process locale, so a decimal comma can never reach a page or
// the sample code. Also the pages' "%0.16G" (the 0 flag without a width changes nothing).
struct RealText {
    char text[32];
    const char* c_str() const { return text; }
};
RealText FormatReal(double value);

// The five sections, in the order in which Code All writes them for one axis.
enum class CodeSection { BasicIo, Home, Speed, EventMask, AdvancedIo };
inline constexpr CodeSection kCodeAllOrder[] = {CodeSection::BasicIo, CodeSection::Home, CodeSection::Speed,
                                                CodeSection::EventMask, CodeSection::AdvancedIo};

// Each writer appends its section (banner, then its lines) for one axis at the file's current position.
// `axis` is the number printed; the record is that axis's settings.
void WriteBasicIoCode(std::FILE* file, const TZelAxisData& rec, int axis);
void WriteHomeCode(std::FILE* file, const TZelAxisData& rec, int axis);
void WriteSpeedCode(std::FILE* file, const TZelAxisData& rec, int axis);
void WriteEventMaskCode(std::FILE* file, const TZelAxisData& rec, int axis);
void WriteAdvancedIoCode(std::FILE* file, const TZelAxisData& rec, int axis);

// The section of `axis` of the image; an axis outside the 64 records writes nothing.
void WriteCodeSection(std::FILE* file, const TZelData_V2& image, CodeSection section, int axis);
