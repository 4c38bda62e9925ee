#pragma once
// What the shipped data set holds, read as the automation set-up loads it.
#include <filesystem>
#include <string>

#include "engine/core/Utf.h"
#include "engine/platform/FileIo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"

namespace test_support {

// The word of the category's current level in one language; empty when there is none.
inline std::string ShippedCurrentWord(const std::string& categoryName, LanguageId language) {
    GameData data;
    const auto shipped =
        engine::FileIo::ReadText(std::filesystem::path(LUMIVEX_GENERATED_RESOURCE_DIR) / "Data/GameData.json");
    if (!shipped || !GameDataJson::FromJson(*shipped, data)) return {};
    for (const auto& category : data.AllCategories) {
        if (engine::Utf16To8(category->TranslatableFields[0]->Name) != categoryName) continue;
        const auto level = category->GetCurrentLevel();
        if (!level) return {};
        for (const auto& field : level->TranslatableFields)
            if (field->SystemAnalog == language) return engine::Utf16To8(field->Word);
    }
    return {};
}

} // namespace test_support
