/*
 * Fills a container with one templated entry per language and chooses a scrolling or a fixed look
 * from the number of languages. SetLanguages appends to _entries and clears nothing first;
 * LanguageBlockCntrl calls it once, from its Start. Show and Hide only set the animator flag, so
 * the entries stay in place while the list is hidden.
 */
#include "game/localization/BlockWithManyLanguagesCntrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/localization/LanguageCntrl.h"
#include "game/shell/RequireWired.h"

void BlockWithManyLanguagesCntrl::Start() {
    RequireWired(*this, {{"Scroll", Scroll},
                         {"ContentContainer", ContentContainer},
                         {"ContentBackground", ContentBackground},
                         {"Scrollbar", Scrollbar},
                         {"LanguageTemplate", LanguageTemplate}});
}

void BlockWithManyLanguagesCntrl::SetLanguages(const std::vector<std::shared_ptr<Language>>& languages) {
    engine::GameObject* container = ContentContainer.get();
    if (container && LanguageTemplate) {
        engine::Engine& engine = engine::Engine::Require();
        for (const auto& language : languages) {
            engine::GameObject* made = engine.Instantiate(LanguageTemplate, container->transform());
            LanguageCntrl* entry = made ? made->GetComponent<LanguageCntrl>() : nullptr;
            // A template that yields no object, or one without a LanguageCntrl, adds nothing, so
            // _entries can be shorter than the language list.
            if (!entry) continue;
            entry->CurLanguage(language);
            _entries.emplace_back(entry);
        }
    }
    // Counts the languages passed in, not the entries made: 4 keep the fixed look with
    // ContentBackground, 5 switch to the scroll view, its scrollbar and this object's own image.
    const bool scrolls = languages.size() > MAX_WITHOUT_SCROLL;
    if (auto* own = GetComponent<engine::Image>()) own->SetEnabled(scrolls);
    if (engine::Image* background = ContentBackground.get()) background->SetEnabled(!scrolls);
    if (engine::ScrollView* scroll = Scroll.get()) scroll->SetEnabled(scrolls);
    if (engine::GameObject* bar = Scrollbar.get()) bar->SetActive(scrolls);
}

void BlockWithManyLanguagesCntrl::Show() { SetShown(true); }

void BlockWithManyLanguagesCntrl::Hide() { SetShown(false); }

void BlockWithManyLanguagesCntrl::SetShown(bool shown) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(SHOW_FLAG, shown);
}
