// The version texts the programs show on their screens and print for
// --version.
#pragma once

namespace va {

inline constexpr const char* kGameVersion = "Ver 1.11";  // door, maintenance, utility
inline constexpr const char* kFixVersion = "Ver 1.0";    // repair utility

}  // namespace va
