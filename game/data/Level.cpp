/*
 * Hands the level's words to the selection by current language.
 */
#include "game/data/Level.h"

#include "game/data/CurrentLanguageField.h"

std::shared_ptr<const LevelTranslatableField> Level::GetCurrentTranslatableField() const {
    return SelectCurrentLanguageField(TranslatableFields);
}
