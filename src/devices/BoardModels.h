// The board models the program knows, each with its device ID and its name: one table, read by the
// model-name lookup of both device maps and by both board catalogues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

enum class BoardModel : uint8_t {
    QX801,
    QX802,
    QX804,
    QX808,
    QX834, // the variable board: 4, 6 or 8 axes, or 0 to 64 inputs and outputs
    QX804a,
    PM701,
    PM702,
    PM703,
    PM704,
    PM714,
    PM724,
    Count
};

struct TBoardModel {
    BoardModel model;
    uint16_t id; // the device ID, as the library and the document's maps hold it
    const char* name;
};

// 0xC8nn are motion boards, 0xD7nn digital-I/O boards. One row per model, in the order of BoardModel.
inline constexpr TBoardModel kBoardModels[] = {
    {BoardModel::QX801, 0xC801, "VARN-QX801"}, {BoardModel::QX802, 0xC802, "VARN-QX802"},
    {BoardModel::QX804, 0xC804, "VARN-QX804"}, {BoardModel::QX808, 0xC808, "VARN-QX808"},
    {BoardModel::QX834, 0xC834, "VARN-QX834"}, {BoardModel::QX804a, 0xC844, "VARN-QX804a"},
    {BoardModel::PM701, 0xD701, "VARN-PM701"}, {BoardModel::PM702, 0xD702, "VARN-PM702"},
    {BoardModel::PM703, 0xD703, "VARN-PM703"}, {BoardModel::PM704, 0xD704, "VARN-PM704"},
    {BoardModel::PM714, 0xD714, "VARN-PM714"}, {BoardModel::PM724, 0xD724, "VARN-PM724"},
};

static_assert(std::size(kBoardModels) == static_cast<std::size_t>(BoardModel::Count),
              "a model without its row");
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kBoardModels); ++i)
            if (static_cast<std::size_t>(kBoardModels[i].model) != i)
                return false;
        return true;
    }(),
    "a row out of its model's place");

// The row of a model.
constexpr const TBoardModel& BoardModelRow(BoardModel model) {
    return kBoardModels[static_cast<std::size_t>(model)];
}
