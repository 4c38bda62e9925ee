#pragma once
#include "game/data/CategoryTranslatableField.h"
#include "game/data/ConstantsManager.h"
#include "game/data/Level.h"

#include <memory>
#include <string>
#include <vector>

// A themed category of levels, played in order.
class Category {
public:
    // Paid for; a pack that did not finish downloading is fetched again without a second charge.
    bool CategorPurchased = false;
    // Pack pictures written so far, and so the number of the next picture file.
    int ImgCounter = 0;
    float CurrentProgressDownload = 0.0f;
    // 0 marks the tutorial category.
    int Id = 0;
    int Price = 0;
    ConstantsManager::TypeOfPrice TypeOfPrice = ConstantsManager::TypeOfPrice::VIRTUAL_CURRENCY;
    // One name per language; the first one's Name is the category's key.
    // Content: the names never change in place (see FrozenList).
    FrozenList<CategoryTranslatableField> TranslatableFields;
    ConstantsManager::StateOfCategories CategoryState = ConstantsManager::StateOfCategories::DEFAULT;
    // "Animals", "Sport" and "Food" are built in; anything else names a downloaded pack.
    std::u16string NamePictureForLevels;
    std::vector<std::shared_ptr<Level>> Levels;

    // The first level not completed; null when all are.
    std::shared_ptr<Level> GetCurrentLevel() const;
    // The index of the first level not completed. When all are: 100 with more than 100 levels, else 0.
    int GetIndexOfCurrentLevel() const;
    // As above, but 100 already with 100 levels.
    int GetIndexOfCurrentLevelTwo() const;
    // As above, but 101 with more than 100 levels.
    int GetIndexOfCurrentLevelThree() const;
    // The first level whose first word is "Кот"; null when none is.
    std::shared_ptr<Level> GetLevelForTutorial() const;
    // The highest completed index from 1 up (index 0 is the tutorial level); 0 when none.
    int GetIndexCompletedLevelForTutorialCategory() const;
    // The highest completed index; 0 when none.
    int GetIndexCompletedLevelOtherCategories() const;
    // The first completed level; null when none is.
    std::shared_ptr<Level> GetCurrentLevelCompleted() const;
    // The name in the stored language, else English, else null.
    std::shared_ptr<const CategoryTranslatableField> GetCurrentTranslatableField() const;
    // A diagnostic text naming the record and its key.
    std::u16string ToString() const;

    // The saved fields in order; the JSON writer and reader both walk this list.
    template <class V, class... R>
    static void Fields(V& v, R&... r) {
        v("CategorPurchased", r.CategorPurchased...);
        v("ImgCounter", r.ImgCounter...);
        v("CurrentProgressDownload", r.CurrentProgressDownload...);
        v("Id", r.Id...);
        v("Price", r.Price...);
        v("TypeOfPrice", r.TypeOfPrice...);
        v("TranslatableFields", r.TranslatableFields...);
        v("CategoryState", r.CategoryState...);
        v("NamePictureForLevels", r.NamePictureForLevels...);
        v("Levels", r.Levels...);
    }

private:
    // The first index not completed, or -1 when every level is.
    int FirstUncompletedIndex() const;
};
