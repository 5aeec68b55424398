#pragma once
// The language the player reads: Farsi, in which every text is authored, or English, chosen on
// the language panel and stored under "Lang" (1 English, 0 Farsi; any value but 0 is English).
//
// A text the game writes at run time carries both languages and shows the chosen one:
//   constexpr game::LocalText kRidePrompt{"برای سوار شدن [F] را بزنید", "Press [F] to ride the motorbike"};
//   prompt->text = kRidePrompt.shown();

namespace game {

inline constexpr const char* kLanguageKey = "Lang";

// The stored language is English.
bool englishChosen();

struct LocalText {
  const char* farsi;
  const char* english;
  // The text in the language stored now.
  const char* shown() const { return englishChosen() ? english : farsi; }
};

}  // namespace game
