/*
 * Prints a menu's help and supplies the name of the system the caller goes back to. ShowHelp asks
 * for the menu's command table first and lets that print the help; a menu without one is printed
 * from the fixed texts here, found through HelpScreenFor. A menu that gains a command table
 * therefore stops using its entry here without any change to the callers. ReturnName decodes its
 * text through Unscramble on each call, and the quit confirmation of the main menu uses it too.
 */
#include "door/help_screens.h"

#include "door/ansi.h"
#include "door/commands/command_screen.h"
#include "door/terminal.h"

namespace va {

namespace {

// General has to stay first, because HelpScreenFor falls back on element 0. The entries fill 11 or
// 12 of their 17 lines; the rest keep a null text, which ends the screen in ShowHelp.
const HelpScreen kHelpScreens[] = {
    {MenuKind::kGeneral,
     "Help - General Command Center command descriptions:",
     {
         {"<A> - allows maintenance to automatically issue orders and builds for you", false},
         {"<C> - allows you to type & send messages to other players in the game", false},
         {"<E> - allows you to list and/or declare your enemies", false},
         {"<H> - describes General Command Center commands", false},
         {"<M> - sends a copy of the game map - (ascii transfer, to be captured to a file)", false},
         {"<O> - lists all empires in the order you specify", false},
         {"<P> - displays the profile (various pieces of information) of your empire", false},
         {"<Q> - quits the General Command Center menu & returns you to the Main Menu", false},
         {"<R> - displays any pending messages or reports", false},
         {"<S> - displays the amount of time you have left and other pieces of information", false},
         {"<X> - hide/show menus", false},
     }},
    {MenuKind::kBuild,
     "Help - Build command descriptions:",
     {
         {"<A> - aborts planet's current build orders", false},
         {"<C> - manually changes current planet - build units on another planet", false},
         {"<H> - describes Build commands", false},
         {"<I> - order your planet to build starships, starbases, batteries, and/or armies", false},
         {"<L> - displays the planet's current build orders", false},
         {"<N> - automatically changes current planet - build units on your next planet", false},
         {"<P> - displays a list of all of the planets that you control", false},
         {"<Q> - quits & returns you to the Planet Command Center", false},
         {"<R> - displays all game information regarding the current planet", false},
         {"<V> - displays a portion of the map (see General Command Center for entire map)", false},
         {"<X> - hide/show menus", false},
     }},
    {MenuKind::kCommission,
     "Help - Commission command descriptions:",
     {
         {"<B> - commissions one or more starbases in stardock", false},
         {"<C> - manually changes current planet - commission starships on another planet", false},
         {"<F> - commissions a fleet from starships currently in the planet's stardock", false},
         {"<H> - describes Commission commands", false},
         {"<L> - displays the contents of the planet's stardock", false},
         {"<N> - automatically changes current planet - go to your next planet", false},
         {"<P> - displays a list of all of the planets that you control", false},
         {"<Q> - quits & returns you to the Planet Command Center", false},
         {"<R> - displays all game information regarding the current planet", false},
         {"<V> - displays a portion of the map (see General Command Center for entire map)", false},
         {"<X> - hide/show menus", false},
     }},
    {MenuKind::kMessage,
     "Help - Message Command Center command descriptions:",
     {
         {"<C> - places you back into the editor, at the end of the message", false},
         {"<D> - deletes the line you specify", false},
         {"<E> - allows you to edit a line", false},
         {"<H> - describes Message Command Center commands", false},
         {"<I> - inserts a line", false},
         {"<L> - lists the message currently in memory", false},
         {"<M> - moves a line from one place to another", false},
         {"<N> - allows you to address the message to a different player", false},
         {"<Q> - quits the Message Command Center menu & returns you to the Main Menu", false},
         {"<R> - removes current message from memory", false},
         {"<S> - sends message to addressee (saves message to message base)", false},
         {"<X> - hide/show menus", false},
     }},
};

}  // namespace

// The reference points into the static table and stays valid for the whole run. A kind without an
// entry, such as kFleet, gets the General screen and no error, so only the returned kind tells
// whether it was found.
const HelpScreen& HelpScreenFor(MenuKind kind) {
  for (const HelpScreen& h : kHelpScreens)
    if (h.kind == kind) return h;
  return kHelpScreens[0];
}

void ShowHelp(DoorSession& s, MenuKind kind) {
  if (const CommandScreen* screen = CommandScreenFor(kind)) {
    ShowCommandHelp(s, *screen);
    return;
  }
  const HelpScreen& help = HelpScreenFor(kind);
  SendLineEol(s, "");
  SendLineEol(s, "");
  SendLineEol(s, ColourInverse(s) + help.title);
  // Sets the colours that the help lines inherit, as their texts carry none; the ColourNormal
  // after the loop ends them.
  SendTextEol(s, AnsiColour(s, "43;33;1"));
  const std::string return_name = ReturnName();
  for (const HelpLine& line : help.lines) {
    // Stopping at the first unused slot also keeps std::string from being built from a null
    // pointer.
    if (!line.text) break;
    SendLineEol(s, std::string(line.text) + (line.ends_with_return_name ? return_name : ""));
  }
  SendLineEol(s, ColourNormal(s));
}

// Works front to back, since each step subtracts the character decoded just before it. Stored
// bytes 100, 195, 197 with keyLength 3 give 100-3=97 'a', 195-97=98 'b', 197-98=99 'c'. A size of
// 0 gives an empty string.
std::string Unscramble(const unsigned char* stored, size_t size, size_t keyLength) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char before = i == 0 ? static_cast<unsigned char>(keyLength) : static_cast<unsigned char>(out.back());
    // The cast wraps the difference modulo 256, so a sum too large for a byte still decodes: 200
    // stored after 100 is 300-256=44, and 44-100 wraps back to 200.
    out.push_back(static_cast<char>(static_cast<unsigned char>(stored[i] - before)));
  }
  return out;
}

std::string ReturnName() {
  // "the BBS", scrambled against the key below.
  static const char kKey[] = "Ascendra";
  static const unsigned char kStored[] = {124, 220, 205, 133, 98, 132, 149};
  // Only the key's length counts, not its letters; the -1 leaves out the terminating zero, so 8 is
  // passed. Changing one stored byte also changes the characters decoded after it.
  return Unscramble(kStored, sizeof kStored, sizeof kKey - 1);
}

}  // namespace va
