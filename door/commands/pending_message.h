// The message a caller is writing: it stays in memory for the rest of the
// call, so a caller may leave the editor and come back to it.
#pragma once

#include <string>
#include <vector>

namespace va {

struct PendingMessage {
  static constexpr int kMaxLines = 20;
  static constexpr size_t kLineWidth = 72;

  int addressee = 0;               // empire number; 0 = no message
  std::vector<std::string> lines;  // the finished lines, at most kMaxLines
  std::string current;             // the line being typed

  int lineCount() const { return static_cast<int>(lines.size()); }
  void Drop() {
    addressee = 0;
    lines.clear();
    current.clear();
  }
};

}  // namespace va
