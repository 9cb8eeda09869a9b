#include "support/clerk.h"

#include <gtest/gtest.h>

namespace nv::test {
namespace {

// After midnight the working date stays the day on which the program started, but for the windows that keep their
// own set of tables: a transfer set begun at 23:50 is still named with that day.
TEST(WorkingDate, OnlyTheWindowsWithTablesOfTheirOwnSetItAfresh) {
    const std::vector<std::pair<QString, bool>> windows{
        {"svevent", true}, {"pdaymsg", true}, {"wkmsg", true},   {"pdwkmsg", true}, {"tunknow", true},
        {"ctmind", true},  {"ctm", false},    {"ctmout", false}, {"pctm", false},   {"charge", false}};
    for (const auto& [name, setsIt] : windows) {
        Office office;
        Clerk clerk(office);
        office.station().setToday(Date(2025, 6, 15));
        clerk.open(name);
        EXPECT_EQ(office.station().today(), setsIt ? Date(2025, 6, 16) : Date(2025, 6, 15)) << name.toStdString();
    }
}

} // namespace
} // namespace nv::test
