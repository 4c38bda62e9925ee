/*
 * Builds the language setting: a row showing the current language, a list that rolls out below it,
 * and a screen-wide catcher behind both. BuildLanguageBlock makes the frame with an empty list,
 * and BuildLanguageEntry then makes one entry at a time inside the list's content. Rolling is done
 * by scaling the list's height through two animator clips under one flag, and the scroll bar is
 * refitted both on scrolling and on opening. The entries' measures rest on the same padding
 * constants as the list, so the two must change together.
 */
#include "game/shell/ui/LanguageChoice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/localization/BlockWithManyLanguagesCntrl.h"
#include "game/localization/LanguageCntrl.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr Vec2 kFlagSize{96.f, 72.f};
constexpr float kPadding = 16.f;
// The entries keep clear of the scroll bar on the right.
constexpr float kPaddingRight = 30.f;
constexpr float kSpacing = 8.f;
constexpr float kGapBelowRow = 8.f;
constexpr float kBarWidth = 8.f;
constexpr float kOpenSeconds = 0.18f;
constexpr float kCloseSeconds = 0.12f;
constexpr Color kEntryColour = Color::Hex(0xF3F4FB);
constexpr Color kBarTrack = Color::Hex(0xE4E7F7);
// A light dimming: the open list stands out over the settings it covers.
constexpr Color kCatcher{0.07f, 0.06f, 0.16f, 0.18f};
constexpr engine::Image::Shadow kRowShadow{true, {0.f, -6.f}, 18.f, {0.f, 0.f, 0.f, 0.18f}};

// Used by the row and by the entries, so that flags look alike in both. The image comes without a
// sprite, and the caller sets one.
engine::Image* Flag(engine::Transform* parent, Vec2 at) {
    engine::GameObject* flag = ui::Node("Icon", parent, kFlagSize, at);
    auto* image = flag->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    image->SetCornerRadius(8.f);
    return image;
}

engine::Image* Plain(engine::GameObject* object, Color colour, float radius) {
    engine::Image* image = ui::AddPanel(object, colour, radius, false);
    image->SetRaycastTarget(false);
    return image;
}

// The handle's share is the part of the list in view, its place how far it is scrolled.
void FitScrollbar(engine::ScrollView* scroll, engine::Bar* bar) {
    // Without content there is nothing to measure, and the bar stays as it was.
    engine::Transform* content = scroll->content();
    if (!content) return;
    const float view = scroll->viewport()->size().y;
    // Taking at least the view's height keeps the handle's share at 1 or less when the entries do
    // not fill the list. A view of 500 over content of 1000 gives 0.5, over content of 300 it
    // gives 1.
    const float whole = std::max(content->size().y, view);
    bar->SetSize(whole > 0.f ? view / whole : 1.f);
    // The scroll view counts from 1 at the top down to 0 at the bottom, while the bar runs from
    // top to bottom, so the value is turned round: at the top of the list it is 0.
    bar->SetValue(1.f - scroll->verticalNormalizedPosition());
}

engine::Animator* AddRollClips(engine::GameObject* list, engine::ScrollView* scroll, engine::Bar* bar) {
    auto* animator = list->AddComponent<engine::Animator>();
    // The clips and the scroll listener keep references that are tested before use, so a late call
    // does nothing once the scroll view or the bar is gone.
    const engine::Ref<engine::ScrollView> scrollRef(scroll);
    const engine::Ref<engine::Bar> barRef(bar);
    animator->AddClip(BlockWithManyLanguagesCntrl::SHOW_FLAG, true,
                      [scrollRef, barRef](engine::GameObject* animated) -> engine::TweenPtr {
                          // Entries are added after the list is built, and that need not fire a
                          // scroll event. Fitting the bar at each opening gives the handle the
                          // right size before the first scroll.
                          if (scrollRef && barRef) FitScrollbar(scrollRef.get(), barRef.get());
                          return engine::Tweens::DOScale(animated->transform(), {1.f, 1.f, 1.f}, kOpenSeconds)
                              ->SetEase(engine::Ease::OutCubic);
                      });
    // Closing ends at the height scale of 0 that BuildList starts from, so a closed list is in the
    // same state as a new one. Width and depth stay at 1.
    animator->AddClip(BlockWithManyLanguagesCntrl::SHOW_FLAG, false, [](engine::GameObject* animated) {
        return engine::Tweens::DOScale(animated->transform(), {1.f, 0.f, 1.f}, kCloseSeconds)
            ->SetEase(engine::Ease::InCubic);
    });
    return animator;
}

// Measures start from the row's edges. The flag and caption take 452 units from the left and the
// name 262 from the right, so the row has to be at least 714 wide to keep the texts' boxes apart.
void BuildRow(engine::Transform* block, Vec2 size, LanguageBlockParts& parts) {
    parts.row = ui::Node("BlockWithOneLanguage", block, size);
    engine::Image* panel = ui::AddPanel(parts.row, theme::kSurface, theme::kRadius, false);
    panel->SetShadow(kRowShadow);
    parts.rowButton = parts.row->AddComponent<engine::Button>();
    parts.rowButton->SetTargetGraphic(panel);
    AddButtonSound(parts.row);
    engine::Transform* row = parts.row->transform();
    const float left = -size.x / 2.f;
    const float right = size.x / 2.f;

    // First among the row's texts: the block shows the language's name in it.
    parts.name = ui::AddCaption(row, "Name", u"", 48.f, theme::kAccent, {230.f, 96.f}, {right - 32.f - 115.f, 0.f});
    parts.name->SetBold(true);
    parts.name->SetWrap(false);
    parts.name->SetAlignment(engine::TextAnchor::MiddleRight);
    parts.icon = Flag(row, {left + 32.f + kFlagSize.x / 2.f, 0.f});
    engine::Text* caption = ui::AddCaption(row, "Caption", u"settings_language", 48.f, theme::kInk, {300.f, 96.f});
    // With its pivot on the left edge the caption is placed by where it starts, 24 units after the
    // flag, whatever the width of its box.
    caption->transform()->SetPivot({0.f, 0.5f});
    caption->transform()->SetLocalPosition({left + 32.f + kFlagSize.x + 24.f, 0.f, 0.f});
    caption->SetWrap(false);
    caption->SetAlignment(engine::TextAnchor::MiddleLeft);
}

void BuildList(engine::Transform* block, const LanguageBlockOptions& options, LanguageBlockParts& parts) {
    const float visible = options.visibleEntries;
    // The height holds the padding at both ends, the visible entries and the gaps between them.
    // Five entries of 100 give 32 + 500 + 4 * 8 = 564. The max keeps the gaps from going negative
    // when less than one entry is asked for.
    const Vec2 size{options.rowSize.x,
                    2.f * kPadding + visible * options.entryHeight + std::max(visible - 1.f, 0.f) * kSpacing};
    parts.list = ui::Node("LanguageList", block, size);
    engine::Transform* list = parts.list->transform();
    // The pivot on the top edge makes the list unroll downwards from below the row; with a centred
    // pivot it would open both ways from its middle.
    list->SetPivot({0.5f, 1.f});
    list->SetLocalPosition({0.f, -options.rowSize.y / 2.f - kGapBelowRow, 0.f});
    // Starts rolled up, without playing the closing clip.
    list->SetLocalScale({1.f, 0.f, 1.f});
    engine::Image* own = ui::AddPanel(parts.list, theme::kSurface, theme::kRadius, true);
    own->SetShadow(kRowShadow);

    // Places inside the list are measured from its top edge, where the pivot is, so its middle
    // lies half the height below.
    parts.contentBackground = Plain(ui::Node("ContentBackground", list, size, {0.f, -size.y / 2.f}), theme::kSurface, theme::kRadius);
    parts.content = ui::Node("Content", list, size);
    engine::Transform* content = parts.content->transform();
    content->SetPivot({0.5f, 1.f});
    content->AnchorAt({0.5f, 1.f});
    auto* column = parts.content->AddComponent<engine::VerticalLayoutGroup>();
    column->SetPadding({kPadding, kPaddingRight, kPadding, kPadding});
    column->SetSpacing(kSpacing);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Only the height follows the entries. The width stays that of the list, and
    // BuildLanguageEntry reads it to size an entry.
    column->SetFitContent(false, true);

    parts.scroll = parts.list->AddComponent<engine::ScrollView>();
    parts.scroll->SetHorizontal(false);
    parts.scroll->SetVertical(true);
    // Clamped stops the content at its ends, so it cannot be pulled past the first or last entry.
    parts.scroll->SetMovementType(engine::ScrollView::MovementType::Clamped);
    parts.scroll->SetContent(content);

    // The bar covers the strip from 14 to 6 units before the right edge. Entries end 30 units
    // before it, which leaves 16 between them and the bar.
    parts.scrollbar = ui::Node("Scrollbar", list, {kBarWidth, size.y - 2.f * kPadding},
                               {size.x / 2.f - kBarWidth / 2.f - 6.f, -size.y / 2.f});
    Plain(parts.scrollbar, kBarTrack, kBarWidth / 2.f);
    engine::GameObject* handle = ui::Node("Handle", parts.scrollbar->transform(), {kBarWidth, 100.f});
    // Track and handle take no taps, so the bar only shows the position and is not there to be
    // dragged. The handle's height of 100 is a starting value until the bar is first fitted.
    Plain(handle, theme::kAccent, kBarWidth / 2.f);
    auto* bar = parts.scrollbar->AddComponent<engine::Bar>();
    bar->SetDirection(engine::Bar::Direction::TopToBottom);
    bar->SetHandleRect(handle->transform());
    const engine::Ref<engine::ScrollView> scrollRef(parts.scroll);
    const engine::Ref<engine::Bar> barRef(bar);
    parts.scroll->onValueChanged.AddListener([scrollRef, barRef] {
        if (scrollRef && barRef) FitScrollbar(scrollRef.get(), barRef.get());
    });
    parts.animator = AddRollClips(parts.list, parts.scroll, bar);
}

} // namespace

LanguageBlockParts BuildLanguageBlock(engine::Transform* parent, const LanguageBlockOptions& options) {
    LanguageBlockParts parts;
    // Far larger than the canvas: it covers the screen from wherever it is moved to.
    parts.interceptor = ui::Node("ClickInterceptor", parent, {3000.f, 5000.f});
    auto* catcher = parts.interceptor->AddComponent<engine::Image>();
    catcher->SetColor(kCatcher);
    // The catcher's image starts disabled, so the screen is neither dimmed nor blocked while the
    // list is closed. It has to be enabled on opening and disabled again on closing.
    catcher->SetEnabled(false);
    parts.interceptorButton = parts.interceptor->AddComponent<engine::Button>();

    parts.root = ui::Node("LanguageBlock", parent, options.rowSize, options.at);
    parts.root->SetTag(LanguageCntrl::BLOCK_TAG);
    BuildRow(parts.root->transform(), options.rowSize, parts);
    BuildList(parts.root->transform(), options, parts);
    return parts;
}

LanguageEntryParts BuildLanguageEntry(engine::Transform* content, float height) {
    LanguageEntryParts parts;
    // The width comes from the content node, so the content must have its size before entries are
    // made: a content of 900 gives entries of 854. The height should be the block's entryHeight,
    // or the list will not show the number of entries it was sized for.
    const Vec2 size{content->size().x - kPadding - kPaddingRight, height};
    parts.root = ui::Node("Language", content, size);
    engine::Image* panel = ui::AddPanel(parts.root, kEntryColour, theme::kRadius * 0.75f, false);
    parts.button = parts.root->AddComponent<engine::Button>();
    parts.button->SetTargetGraphic(panel);
    AddButtonSound(parts.root);
    engine::Transform* entry = parts.root->transform();
    const float left = -size.x / 2.f;
    parts.icon = Flag(entry, {left + 28.f + kFlagSize.x / 2.f, 0.f});
    const float textLeft = left + 28.f + kFlagSize.x + 28.f;
    // The name takes what is left after the flag, up to 24 units before the entry's right edge.
    // For an entry of 854 the text starts at -427 + 28 + 96 + 28 = -275 and is 427 + 275 - 24 =
    // 678 wide.
    parts.name = ui::AddCaption(entry, "Name", u"", 48.f, theme::kInk, {size.x / 2.f - textLeft - 24.f, 96.f});
    parts.name->transform()->SetPivot({0.f, 0.5f});
    parts.name->transform()->SetLocalPosition({textLeft, 0.f, 0.f});
    parts.name->SetWrap(false);
    parts.name->SetAlignment(engine::TextAnchor::MiddleLeft);
    return parts;
}
