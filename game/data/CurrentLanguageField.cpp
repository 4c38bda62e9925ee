/*
 * Reads the chosen language's stored name afresh on each call.
 */
#include "game/data/CurrentLanguageField.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConstantsManager.h"

std::string StoredLanguageName() { return engine::PlayerPrefs::GetString(ConstantsManager::LOCALIZATION_KEY); }
