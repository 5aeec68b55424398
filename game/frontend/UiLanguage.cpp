/*
 * Reads the stored language afresh on each call, keeping no copy.
 */
#include "game/frontend/UiLanguage.h"

#include "engine/core/Prefs.h"

namespace game {

bool englishChosen() { return engine::Prefs::getInt(kLanguageKey) != 0; }

}  // namespace game
