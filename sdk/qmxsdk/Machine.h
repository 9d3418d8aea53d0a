// The simulated machine: the board models this library knows and the boards installed in the machine,
// read from a small text file or taken from the built-in default machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace qmxsim {

inline constexpr int kMaxBoardsPerKind = 16;
inline constexpr int kMaxSlot = 15;

enum class Kind { Motion, Dio };

struct Model {
    uint16_t id;
    const char* name;
    int axes;     // motion axes; 0 none, -1 chosen per board (4, 6 or 8)
    int di, dout; // digital channels; -1 chosen per board (0, 32 or 64); both 0 when the model has none
    bool hasDio;
    bool ccwCwOutMode; // capability 0
    bool manExtLimit;  // capability 1
};

// The model of an ID; nullptr for an ID this library does not know.
const Model* FindModel(uint16_t id);
// A model name as the boards report it ("Unknown" for an unknown ID).
std::string ModelName(uint16_t id);

struct Board {
    Kind kind;
    uint16_t id;
    uint16_t instance; // among the installed boards of the same kind and model, in slot order
    int slot;
    int axes;     // motion boards
    int di, dout; // digital-I/O boards
    int line;     // line of the boards file (0 for the built-in machine)
};

struct Machine {
    std::vector<Board> motion; // in slot order
    std::vector<Board> dio;    // in slot order
};

// Reads boards from a text, one per line (see README.md, "Simulated boards"). A line that cannot be read
// is reported on `errors` as "<source>:<line>: <reason>" and skipped; the other lines are kept.
Machine ParseBoards(std::istream& in, const std::string& source, std::ostream& errors);

// The most of a boards file that is read: 16 boards of each kind take far less.
inline constexpr std::size_t kMaxBoardsFileBytes = 64 * 1024;

// Reads the text of a boards file: only a regular file (a FIFO, a device or a folder is refused without
// waiting on it), and at most its first kMaxBoardsFileBytes, cut after the last whole line when the file
// is longer (*truncated then true). False when the file cannot be read.
bool ReadBoardsFile(const std::string& path, std::string& text, bool* truncated);

// The built-in machine: motion VARN-QX804 (slot 0) and VARN-QX808 (slot 1), digital I/O VARN-PM704
// (slot 2) and VARN-PM702 (slot 3).
Machine DefaultMachine();

// Puts the boards of each kind in slot order and numbers the instances of each model.
void NumberBoards(Machine& machine);

} // namespace qmxsim
