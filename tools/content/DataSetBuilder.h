#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/data/GameData.h"
#include "tools/content/ContentModel.h"

// The shipped data set "Data/GameData" from the content tables: languages on offer, the starting player,
// every category with its price, price type, picture folder and state, and its levels in table order.
// Each name and word field's SystemAnalog is the language of its column header.
class DataSetBuilder {
public:
    // The resource path of the shipped data set, and its file under a resource folder.
    static constexpr const char* kResource = "Data/GameData";
    static std::filesystem::path FileIn(const std::filesystem::path& resourceFolder);

    // The records of a model that ContentValidator passed.
    static std::shared_ptr<GameData> Build(const content::Model& model);

    // The JSON text to the file, written only when it differs from what is there (so an unchanged data
    // set keeps its time stamp). False with *error when it cannot be written.
    static bool Write(const GameData& data, const std::filesystem::path& file, bool* changed = nullptr,
                      std::string* error = nullptr);
};
