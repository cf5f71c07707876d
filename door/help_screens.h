// The name of the system the caller goes back to, which the help screens and
// the farewell print (each screen's help lines live in its command table).
#pragma once

#include <cstddef>
#include <string>

namespace va {

// Kept scrambled in the program: the first stored character is raised by the
// length of a key text, each following one by the character before it.
std::string ReturnName();
std::string Unscramble(const unsigned char* stored, size_t size, size_t keyLength);

}  // namespace va
