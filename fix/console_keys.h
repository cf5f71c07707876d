// The sysop's keys from standard input: a terminal is put into raw mode (no
// echo, one key at a time) and restored on exit, Ctrl-C included; from a
// pipe the bytes are taken as they come.
#pragma once

#include "fix/vafix.h"

namespace va {

class ConsoleKeys : public KeySource {
 public:
  explicit ConsoleKeys(int fd);
  ~ConsoleKeys() override;
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;

  int NextKey() override;

 private:
  int fd_;
};

}  // namespace va
