#pragma once
// The current record's tables as the tests read them: an entry that is not there fails
// the test with std::out_of_range instead of reading past the table.

#include <cstddef>

#include "state/save_data.hpp"

namespace bakehouse::testing {

inline double Statistic(std::size_t id) { return SaveData::current().statisticElements->at(id)->StatisticProgress; }
inline ShopElement& Producer(std::size_t id) { return *SaveData::current().shopElements->at(id); }
inline ShopElement& Upgrade(std::size_t id) { return *SaveData::current().upgradeElements->at(id); }
inline ShopElement& Mixer(std::size_t id) { return *SaveData::current().managerElements->at(id); }

}  // namespace bakehouse::testing
