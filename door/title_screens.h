// The door's decorative screens: the ANSI question with the star animation
// and the title banner, the local title shown when snoop is disabled, and
// the five-line banners of report headings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/door_session.h"
#include "gamedb/version.h"

namespace va {

inline constexpr const char* kVersionText = kGameVersion;

// Asks "Display ANSI Colors" (which sets ansiColors) and shows the title.
void AskAnsiAndTitle(DoorSession& s);
// One line of scrolling stars.
void StarLine(DoorSession& s);
// Local screen only: the fixed title in place of the call.
void SnoopDisabledTitle(DoorSession& s);

// The text as five lines: block glyphs when ansiColors is set, otherwise a
// box of asterisks. Characters without a glyph are skipped.
std::vector<std::string> ShowBanner(const DoorSession& s, std::string_view text);
std::vector<std::string> BlockBanner(std::string_view text);
std::vector<std::string> AsteriskBanner(std::string_view text);

}  // namespace va
