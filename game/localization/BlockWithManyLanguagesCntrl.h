#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class ScrollView;
class Transform;
}
class Language;
class LanguageCntrl;

// The list of languages on offer: one entry per language, scrolling when there are more than
// four. Its object carries its own image (the scrolling background) and an animator whose flag
// "IsNeededToShow" shows or hides it.
class BlockWithManyLanguagesCntrl : public engine::Component {
public:
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;
    static constexpr const char* SHOW_FLAG = "IsNeededToShow";
    // More entries than this scroll.
    static constexpr size_t MAX_WITHOUT_SCROLL = 4;

    engine::Ref<engine::ScrollView> Scroll = nullptr;
    engine::Ref<engine::GameObject> ContentContainer = nullptr;
    engine::Ref<engine::Image> ContentBackground = nullptr;
    engine::Ref<engine::GameObject> Scrollbar = nullptr;
    // Makes one entry carrying a LanguageCntrl.
    Template LanguageTemplate = nullptr;

    void SetLanguages(const std::vector<std::shared_ptr<Language>>& languages);
    void Show();
    void Hide();
    const std::vector<engine::Ref<LanguageCntrl>>& Entries() const { return _entries; }

    std::string TypeName() const override { return "BlockWithManyLanguagesCntrl"; }

protected:
    void Start() override;

private:
    void SetShown(bool shown);

    std::vector<engine::Ref<LanguageCntrl>> _entries = {};
};
