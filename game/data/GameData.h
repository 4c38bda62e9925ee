#pragma once
#include "game/data/Category.h"
#include "game/data/CategoryTranslatableField.h"
#include "game/data/Language.h"
#include "game/data/Level.h"
#include "game/data/LevelTranslatableField.h"
#include "game/data/Player.h"

#include <memory>
#include <optional>
#include <vector>

// The whole game state: languages on offer, the chosen one, the player, every category with its levels,
// and the decoy alphabet. One per run; everybody else holds references into it.
class GameData {
public:
    using Language = ::Language;
    using CategoryTranslatableField = ::CategoryTranslatableField;
    using Category = ::Category;
    using LevelTranslatableField = ::LevelTranslatableField;
    using Level = ::Level;
    using Player = ::Player;

    // The letters decoys are drawn from; nullopt until built.
    std::optional<std::vector<char16_t>> Alphabet;
    std::vector<std::shared_ptr<Language>> Languages;
    // The language chosen last; the current-language lookups read "localization" instead.
    std::shared_ptr<Language> CurrentLanguage = std::make_shared<Language>();
    std::shared_ptr<Player> CurrentPlayer = std::make_shared<Player>();
    // In display order; the tutorial category has Id 0.
    std::vector<std::shared_ptr<Category>> AllCategories;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("Alphabet", r.Alphabet...);
        v("Languages", r.Languages...);
        v("CurrentLanguage", r.CurrentLanguage...);
        v("CurrentPlayer", r.CurrentPlayer...);
        v("AllCategories", r.AllCategories...);
    }
};
