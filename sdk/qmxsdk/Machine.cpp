/*
 * Turns a small text list of boards into a Machine, checks each line against a fixed table of
 * board models, and supplies a built-in machine. ReadBoardsFile fetches the text, and ParseBoards
 * splits it into lines and fields. ParseLine checks one line and throws LineError; ParseBoards
 * catches that per line, so a bad line is reported and skipped while the others are kept.
 * NumberBoards runs last in both ParseBoards and DefaultMachine, putting each kind in slot order
 * and numbering repeated models.
 */
#include "Machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmxsim {

namespace {

// Digital channels of the motion boards are those the boards carry besides their axes.
constexpr Model kModels[] = {
    {0xC801, "VARN-QX801", 1, 0, 0, false, false, false},
    {0xC802, "VARN-QX802", 2, 3, 3, true, false, false},
    {0xC804, "VARN-QX804", 4, 6, 6, true, false, true},
    {0xC808, "VARN-QX808", 8, 12, 12, true, true, false},
    {0xC834, "VARN-QX834", -1, -1, -1, true, true, true},
    {0xC844, "VARN-QX804a", 4, 6, 6, true, true, true},
    {0xD701, "VARN-PM701", 0, 16, 16, true, false, false},
    {0xD702, "VARN-PM702", 0, 0, 64, true, false, false},
    {0xD703, "VARN-PM703", 0, 64, 0, true, false, false},
    {0xD704, "VARN-PM704", 0, 32, 32, true, false, false},
    {0xD714, "VARN-PM714", 0, 48, 48, true, false, false},
    {0xD724, "VARN-PM724", 0, 64, 64, true, false, false},
};

// The name is matched without regard to case, so "varn-qx804" finds VARN-QX804. The first table
// entry that matches wins.
const Model* FindModelByName(const std::string& text) {
    for (const Model& m : kModels) {
        if (::strcasecmp(m.name, text.c_str()) == 0)
            return &m;
    }
    return nullptr;
}

// A whole token as a number (decimal, or hexadecimal after 0x); false for anything else.
bool ParseNumber(const std::string& token, long& value) {
    // strtol would accept a leading sign, so it is refused here; slots and counts can therefore
    // never be negative.
    if (token.empty() || token[0] == '-' || token[0] == '+')
        return false;
    // "0x" alone is only two characters and is parsed as decimal: strtol stops at the 'x', so the
    // token is refused. "0x1F" gives 31.
    const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.c_str(), &end, hex ? 16 : 10);
    // ERANGE marks overflow, an unmoved end means no digits, and a non-NUL end means trailing text
    // such as "12a".
    if (errno != 0 || end == token.c_str() || *end != '\0')
        return false;
    value = v;
    return true;
}

// Allowed per-board input or output counts for a model whose channel counts are -1 (chosen per
// board).
bool IsChannelChoice(long n) {
    return n == 0 || n == 32 || n == 64;
}

// A report shows the whole text of a line: a NUL byte in it is written as \0, so that the report is
// one readable line and nothing after the NUL is lost.
std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

// Carries the reason for rejecting one line; ParseLine and ParseBoards throw it, and only the
// catch in ParseBoards handles it.
class LineError {
public:
    explicit LineError(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// f is never empty, because the caller skips blank lines. The kind is checked before the field
// count, so a line holding only "foo" reports an unknown kind rather than a short line.
Board ParseLine(const std::vector<std::string>& f, int line) {
    Board b{};
    b.line = line;
    if (::strcasecmp(f[0].c_str(), "motion") == 0)
        b.kind = Kind::Motion;
    else if (::strcasecmp(f[0].c_str(), "dio") == 0)
        b.kind = Kind::Dio;
    else
        throw LineError("unknown board kind '" + f[0] + "' (motion or dio)");
    if (f.size() < 3)
        throw LineError("a board needs a kind, a model and a slot");

    // The model is looked up by name first, then as a number: "0xC804" and "51204" both give
    // VARN-QX804.
    const Model* model = FindModelByName(f[1]);
    long number = 0;
    if (model == nullptr && ParseNumber(f[1], number) && number >= 0 && number <= 0xFFFF)
        model = FindModel(static_cast<uint16_t>(number));
    if (model == nullptr)
        throw LineError("unknown model '" + f[1] + "'");
    b.id = model->id;

    long slot = 0;
    // ParseNumber has already refused a sign, so only the upper bound needs checking here.
    if (!ParseNumber(f[2], slot) || slot > kMaxSlot)
        throw LineError("slot '" + f[2] + "' is not a number from 0 to " + std::to_string(kMaxSlot));
    b.slot = static_cast<int>(slot);

    std::vector<long> counts;
    for (size_t i = 3; i < f.size(); ++i) {
        long n = 0;
        if (!ParseNumber(f[i], n))
            throw LineError("count '" + f[i] + "' is not a number");
        counts.push_back(n);
    }

    if (b.kind == Kind::Motion) {
        if (model->axes == 0)
            throw LineError(std::string(model->name) + " is not a motion board");
        if (counts.size() > 1)
            throw LineError("a motion board takes one count (its axes)");
        // For a model whose axes are chosen per board, the count is required: "motion VARN-QX834 2
        // 6" gives 6 axes, and a missing count is refused.
        if (model->axes < 0) {
            if (counts.empty() || (counts[0] != 4 && counts[0] != 6 && counts[0] != 8))
                throw LineError(std::string(model->name) + " needs its number of axes: 4, 6 or 8");
            b.axes = static_cast<int>(counts[0]);
        } else {
            // For a fixed model the count may be left out, but if given it must match: "motion
            // VARN-QX808 1 4" is refused.
            if (!counts.empty() && counts[0] != model->axes)
                throw LineError(std::string(model->name) + " has " + std::to_string(model->axes) +
                                " axes, not " + std::to_string(counts[0]));
            b.axes = model->axes;
        }
    } else {
        // Any model with hasDio may be listed as a dio board, including motion models such as
        // VARN-QX802, which then brings its 3 inputs and 3 outputs.
        if (!model->hasDio)
            throw LineError(std::string(model->name) + " has no digital I/O");
        // Either no counts or exactly two are allowed.
        if (counts.size() == 1 || counts.size() > 2)
            throw LineError("a digital-I/O board takes two counts (inputs and outputs) or none");
        // Chosen-per-board channels: 32 and 64 are accepted, 64 and 64 are refused, and leaving
        // the counts out is refused.
        if (model->di < 0) {
            if (counts.size() != 2 || !IsChannelChoice(counts[0]) || !IsChannelChoice(counts[1]) ||
                (counts[0] == 64 && counts[1] == 64))
                throw LineError(std::string(model->name) +
                                " needs its inputs and outputs: 0, 32 or 64 each, not 64 and 64");
            b.di = static_cast<int>(counts[0]);
            b.dout = static_cast<int>(counts[1]);
        } else {
            // Fixed channels: two given counts must both equal the model's counts; "dio VARN-PM704
            // 4 32 16" is refused.
            if (counts.size() == 2 && (counts[0] != model->di || counts[1] != model->dout))
                throw LineError(std::string(model->name) + " has " + std::to_string(model->di) +
                                " inputs and " + std::to_string(model->dout) + " outputs");
            b.di = model->di;
            b.dout = model->dout;
        }
    }
    return b;
}

} // namespace

// Linear search; returns the first entry with this ID.
const Model* FindModel(uint16_t id) {
    for (const Model& m : kModels) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

// An unknown ID is printed with four hex digits, for example "unknown model 0x1234".
std::string ModelName(uint16_t id) {
    if (const Model* m = FindModel(id))
        return m->name;
    char buf[32];
    std::snprintf(buf, sizeof buf, "unknown model 0x%04X", id);
    return buf;
}

// The try block holds every check for a line, so one bad line costs only that line. Boards are
// added in file order and sorted only at the end.
Machine ParseBoards(std::istream& in, const std::string& source, std::ostream& errors) {
    Machine machine;
    constexpr int kMaxReported = 20; // a file that is not a boards list at all should not flood stderr
    int reported = 0;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        // A '#' starts a comment anywhere on the line, even in the middle of a field.
        const size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> fields;
        for (std::string w; words >> w;)
            fields.push_back(w);
        if (fields.empty())
            continue;
        try {
            // The most fields a line can need: kind, model, slot and two counts.
            if (fields.size() > 5)
                throw LineError("too many fields");
            Board b = ParseLine(fields, line);
            std::vector<Board>& list = b.kind == Kind::Motion ? machine.motion : machine.dio;
            const char* kind = b.kind == Kind::Motion ? "motion" : "dio";
            // Slots must differ only within one kind; a motion board and a dio board may share a
            // slot. The message points at the earlier line.
            for (const Board& other : list) {
                if (other.slot == b.slot)
                    throw LineError("slot " + std::to_string(b.slot) + " already holds a " + kind +
                                    " board (line " + std::to_string(other.line) + ")");
            }
            // The list already holds kMaxBoardsPerKind boards, so the 17th board of a kind is
            // refused.
            if (static_cast<int>(list.size()) >= kMaxBoardsPerKind)
                throw LineError(std::string("more than ") + std::to_string(kMaxBoardsPerKind) + " " + kind +
                                " boards");
            list.push_back(b);
        } catch (const LineError& e) {
            // The first 20 bad lines are reported in full, the 21st brings a single notice, and
            // later ones are silent. reported keeps counting so that notice is written once.
            if (reported < kMaxReported)
                errors << "qmxsdk: " << source << ':' << line << ": " << Printable(e.text())
                       << ", line skipped\n";
            else if (reported == kMaxReported)
                errors << "qmxsdk: " << source << ": further bad lines skipped without a report\n";
            ++reported;
        }
    }
    // Numbering runs after every line is read, so instances follow slot order rather than file
    // order.
    NumberBoards(machine);
    return machine;
}

bool ReadBoardsFile(const std::string& path, std::string& text, bool* truncated) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG check then
    // refuses anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string buf;
    if (ok) {
        // One byte more than is kept tells whether the file goes on.
        buf.resize(kMaxBoardsFileBytes + 1);
        size_t got = 0;
        // Reads until the buffer is full or end of file; EINTR retries, and any other read error
        // fails the whole call.
        while (got < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += static_cast<size_t>(n);
        }
        buf.resize(got);
    }
    ::close(fd);
    if (!ok)
        return false;
    // For a 70000-byte file, 65537 bytes are read. The text is cut to 65536 bytes and then back to
    // just after the last newline in them. With no newline at all, the text becomes empty and
    // *truncated is still true.
    const bool cut = buf.size() > kMaxBoardsFileBytes;
    if (cut) {
        buf.resize(kMaxBoardsFileBytes);
        const size_t lastLineEnd = buf.rfind('\n');
        buf.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    if (truncated)
        *truncated = cut;
    text = std::move(buf);
    return true;
}

Machine DefaultMachine() {
    Machine m;
    m.motion.push_back({Kind::Motion, 0xC804, 0, 0, 4, 0, 0, 0});
    m.motion.push_back({Kind::Motion, 0xC808, 0, 1, 8, 0, 0, 0});
    m.dio.push_back({Kind::Dio, 0xD704, 0, 2, 0, 32, 32, 0});
    m.dio.push_back({Kind::Dio, 0xD702, 0, 3, 0, 0, 64, 0});
    NumberBoards(m);
    return m;
}

// Sorts each kind by slot and sets instance to the number of earlier boards in that list with the
// same ID. Example: VARN-QX804 boards in slots 3 and 1 get instances 1 and 0. The sort is stable,
// so boards with equal slots keep their order.
void NumberBoards(Machine& machine) {
    for (std::vector<Board>* list : {&machine.motion, &machine.dio}) {
        std::stable_sort(list->begin(), list->end(),
                         [](const Board& a, const Board& b) { return a.slot < b.slot; });
        for (size_t i = 0; i < list->size(); ++i) {
            uint16_t instance = 0;
            for (size_t j = 0; j < i; ++j) {
                if ((*list)[j].id == (*list)[i].id)
                    ++instance;
            }
            (*list)[i].instance = instance;
        }
    }
}

} // namespace qmxsim
