#pragma once
// Every test program runs with a data folder of its own: its main makes a fresh temporary folder,
// points XDG_DATA_HOME at it before any test runs (programs a test starts inherit it) and removes
// it at exit. The player's real save file and preferences are never touched, and test processes
// running side by side never share a store.
#include <string>

namespace testing_support {

/// This process's temporary XDG_DATA_HOME; the default data folder lies inside it.
const std::string& ProcessDataHome();

}  // namespace testing_support
