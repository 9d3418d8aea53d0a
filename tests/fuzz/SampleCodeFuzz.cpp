// The sample-code writer on an image of any bytes: the input is laid over the whole image again and again,
// so every axis record gets bytes of the input, then every section of every axis is written.
// Properties: each section is its four banner lines and then 16, 6, 3, 1 or 19 lines (basic I/O, home,
// speed, event mask, advanced I/O), each line a call or a comment that names its axis, with no NUL and
// no line break of its own, whatever numbers, texts or bit patterns the record holds; an axis outside
// the 64 records writes nothing.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "axispages/SampleCodeWriter.h"

namespace {

constexpr int kLinesAfterBanner[] = {16, 6, 3, 1, 19};

// One stream for a whole run; each section's text is what it appended.
class Sink {
public:
    Sink() : m_file(open_memstream(&m_buf, &m_len)) { FUZZ_CHECK(m_file != nullptr); }
    ~Sink() {
        std::fclose(m_file);
        std::free(m_buf);
    }
    std::string_view Write(const TZelData_V2& image, CodeSection section, int axis) {
        FUZZ_CHECK(std::fflush(m_file) == 0);
        const std::size_t from = m_len;
        WriteCodeSection(m_file, image, section, axis);
        FUZZ_CHECK(std::fflush(m_file) == 0);
        return std::string_view(m_buf + from, m_len - from);
    }

private:
    char* m_buf = nullptr;
    std::size_t m_len = 0;
    std::FILE* m_file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    auto image = std::make_unique<TZelData_V2>();
    auto* bytes = reinterpret_cast<uint8_t*>(image.get());
    for (std::size_t i = 0; i < sizeof *image; i += size)
        std::memcpy(bytes + i, data, std::min(size, sizeof *image - i));

    Sink sink;
    for (int axis = 0; axis < kNumAxisRecords; ++axis) {
        const std::string mark = "(" + std::to_string(axis);
        for (std::size_t s = 0; s < std::size(kCodeAllOrder); ++s) {
            const std::string_view text = sink.Write(*image, kCodeAllOrder[s], axis);
            FUZZ_CHECK(text.find('\0') == std::string_view::npos);
            FUZZ_CHECK(!text.empty() && text.back() == '\n');
            int lines = 0;
            for (std::size_t at = 0, end; at < text.size(); at = end + 1, ++lines) {
                end = text.find('\n', at);
                const std::string_view line(text.data() + at, end - at);
                if (lines == 0)
                    FUZZ_CHECK(line.empty());
                else if (lines == 1)
                    FUZZ_CHECK(line.size() == 83 && line[0] == '/' &&
                               line.find_first_not_of('*', 1) == line.npos);
                else if (lines == 3)
                    FUZZ_CHECK(line.size() == 83 && line.find_first_not_of('*') == 82 && line[82] == '/');
                else if (lines == 2)
                    FUZZ_CHECK(line.find("(Axis " + std::to_string(axis) + ")") != std::string_view::npos);
                else if (line.rfind("//", 0) != 0)
                    FUZZ_CHECK(line.rfind("qmx", 0) == 0 && line.find(mark + ",") != std::string_view::npos &&
                               line.find(';') != std::string_view::npos);
            }
            FUZZ_CHECK(lines == 4 + kLinesAfterBanner[s]);
        }
    }
    for (int axis : {-1, kNumAxisRecords, 1 << 30})
        for (CodeSection s : kCodeAllOrder)
            FUZZ_CHECK(sink.Write(*image, s, axis).empty());
    return 0;
}
