/*
 * Converts a content model into the game's own record objects and keeps them on disk as JSON text.
 * Build walks the languages, then the categories, and pulls each category's levels out of the
 * model through the indices stored in that category. Write takes the finished records, turns them
 * into text and touches the file only when that text is new.
 */
#include "tools/content/DataSetBuilder.h"

#include <system_error>

#include "engine/platform/FileIo.h"
#include "game/data/GameDataJson.h"

std::filesystem::path DataSetBuilder::FileIn(const std::filesystem::path& resourceFolder) {
    return resourceFolder / (std::string(kResource) + ".json");
}

std::shared_ptr<GameData> DataSetBuilder::Build(const content::Model& model) {
    auto data = std::make_shared<GameData>();
    for (const content::Language& language : model.languages) {
        auto record = std::make_shared<Language>();
        record->FullIconName = language.fullIconName;
        record->EnglishFullName = language.englishFullName;
        record->SystemAnalog = language.id;
        data->Languages.push_back(record);
        // The chosen language starts as English, the language every lookup falls back to.
        if (language.id == LanguageId::English) *data->CurrentLanguage = *record;
    }
    // Reached when no English entry with a name was copied above: the first language listed takes
    // its place. With no languages at all the record stays as GameData made it.
    if (data->CurrentLanguage->EnglishFullName.empty() && !data->Languages.empty())
        *data->CurrentLanguage = *data->Languages.front();
    data->CurrentPlayer->Coins = model.coins;

    for (const content::Category& source : model.categories) {
        auto category = std::make_shared<Category>();
        category->Id = source.id;
        category->Price = source.price;
        category->TypeOfPrice = source.priceType;
        category->CategoryState = source.state;
        category->NamePictureForLevels = source.folder;
        for (const content::Word& name : source.names) {
            auto field = std::make_shared<CategoryTranslatableField>();
            field->SystemAnalog = name.language;
            // As the import reads it: only the text before the first ";" counts.
            field->Name = name.text.substr(0, name.text.find(u';'));
            category->TranslatableFields.push_back(std::move(field));
        }
        // The indices point into model.levels and are not range-checked here, so the model must be
        // consistent before Build is called. The order of the indices becomes the order of the
        // levels.
        for (const size_t index : source.levels) {
            const content::Level& level = model.levels[index];
            auto record = std::make_shared<Level>();
            FrozenList<LevelTranslatableField>::Items fields;
            for (const content::Word& word : level.words) {
                auto field = std::make_shared<LevelTranslatableField>();
                // The row of the level table: it leads from a record back to its source line.
                field->LevelId = static_cast<int>(level.row);
                field->Word = word.text;
                field->SystemAnalog = word.language;
                fields.push_back(std::move(field));
            }
            record->TranslatableFields = std::move(fields);
            category->Levels.push_back(std::move(record));
        }
        data->AllCategories.push_back(std::move(category));
    }
    return data;
}

bool DataSetBuilder::Write(const GameData& data, const std::filesystem::path& file, bool* changed,
                           std::string* error) {
    // Cleared before anything else, so the early returns for a failure and for an unchanged file
    // both leave it false.
    if (changed) *changed = false;
    const std::string text = GameDataJson::ToJson(data);
    // An empty text counts as a failed conversion. It is caught before the file is touched, so the
    // data set already there survives.
    if (text.empty()) {
        if (error) *error = "the data set cannot be written as JSON";
        return false;
    }
    // A file that is missing or cannot be read yields no text, compares unequal and so goes on to
    // the write.
    if (engine::FileIo::ReadText(file) == text) return true;
    std::error_code ec;
    // An error from making the folder is not reported on its own; the result of the write below
    // decides.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!engine::FileIo::WriteAtomically(file, text, error)) return false;
    if (changed) *changed = true;
    return true;
}
