// The stand-in library's boards-file reader and parser (built into this target), fed any bytes as the
// boards file.
// Properties: the reader takes the whole of a short file, and of a file longer than 64 KiB its whole
// lines within the first 64 KiB; every board kept is one the library can serve: a known model of its kind, a
// slot from 0 to 15 held by no other board of its kind, its model's counts (or one of the allowed choices),
// at most 16 boards per kind, in slot order with instances numbered per model; and every reported line names
// the source and a line number of the text.
#include <cstring>
#include <set>
#include <sstream>

#include "FuzzSupport.h"
#include "Machine.h"

using namespace qmxsim;

namespace {

void CheckBoards(const std::vector<Board>& boards, Kind kind, int lines) {
    FUZZ_CHECK(boards.size() <= static_cast<std::size_t>(kMaxBoardsPerKind));
    std::set<int> slots;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const Board& b = boards[i];
        FUZZ_CHECK(b.kind == kind);
        FUZZ_CHECK(b.slot >= 0 && b.slot <= kMaxSlot);
        FUZZ_CHECK(slots.insert(b.slot).second);
        FUZZ_CHECK(i == 0 || boards[i - 1].slot < b.slot);
        FUZZ_CHECK(b.line >= 1 && b.line <= lines);
        const Model* m = FindModel(b.id);
        FUZZ_CHECK(m != nullptr);
        uint16_t instance = 0;
        for (std::size_t j = 0; j < i; ++j)
            instance += boards[j].id == b.id;
        FUZZ_CHECK(b.instance == instance);
        if (kind == Kind::Motion) {
            FUZZ_CHECK(m->axes != 0);
            FUZZ_CHECK(m->axes < 0 ? (b.axes == 4 || b.axes == 6 || b.axes == 8) : b.axes == m->axes);
        } else {
            FUZZ_CHECK(m->hasDio);
            auto choice = [](int n) { return n == 0 || n == 32 || n == 64; };
            if (m->di < 0)
                FUZZ_CHECK(choice(b.di) && choice(b.dout) && !(b.di == 64 && b.dout == 64));
            else
                FUZZ_CHECK(b.di == m->di && b.dout == m->dout);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string text;
    bool truncated = true;
    FUZZ_CHECK(ReadBoardsFile(fuzz::WriteScratch("boards.txt", data, size), text, &truncated));
    FUZZ_CHECK(!truncated && text == file);

    // The input again and again, past 64 KiB: only whole lines of the first 64 KiB are read.
    if (size > 0) {
        std::string longer;
        while (longer.size() <= kMaxBoardsFileBytes)
            longer.append(file);
        std::string cut;
        FUZZ_CHECK(ReadBoardsFile(
            fuzz::WriteScratch("long.txt", reinterpret_cast<const uint8_t*>(longer.data()), longer.size()),
            cut, &truncated));
        FUZZ_CHECK(truncated && cut.size() <= kMaxBoardsFileBytes && longer.compare(0, cut.size(), cut) == 0);
        FUZZ_CHECK(cut.empty() || cut.back() == '\n');
        FUZZ_CHECK(longer.find('\n', cut.size()) >= kMaxBoardsFileBytes);
    }

    std::istringstream in(text);
    std::ostringstream errors;
    const Machine m = ParseBoards(in, "boards.txt", errors);

    int lines = 0;
    std::istringstream count(text);
    for (std::string line; std::getline(count, line);)
        ++lines;
    CheckBoards(m.motion, Kind::Motion, lines);
    CheckBoards(m.dio, Kind::Dio, lines);

    std::istringstream reported(errors.str());
    for (std::string line; std::getline(reported, line);)
        FUZZ_CHECK(line.rfind("qmxsdk: boards.txt:", 0) == 0);
    return 0;
}
