/*
 * Builds the row of letter cells that shows the player's answer, with an optional delete button.
 * One set of state pictures is made per row and handed to each cell, which starts out empty and
 * sends its taps to its own CellOfWord. The row component receives the cells in left-to-right
 * order and the delete button's object. The link from the row to the level controller is left to
 * the scene, which sets it after this builder returns.
 */
#include "game/shell/ui/AnswerRow.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/level/CellOfWord.h"
#include "game/level/DeleteWord.h"
#include "game/level/WordLettersCntrl.h"
#include "game/shell/AccessSettings.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Bind.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Color;

// Ten cells of 96 and nine gaps of 6 take 1014 units, just inside the row's width of 1016. A wider
// cell or gap, or an eleventh cell, would run past it.
constexpr engine::Vec2 kCellSize{96.f, 120.f};
constexpr float kCellGap = 6.f;
constexpr float kCellRadius = 20.f;

// The row's cells share one set of state pictures; the states differ by outline and shape.
struct CellLook {
    std::shared_ptr<engine::Sprite> empty, letter, locked, right, wrong;
};

// Both branches must fill all five pictures, since BuildCell copies each of them into the cell
// without a check.
CellLook MakeCellLook(bool highContrast) {
    CellLook look;
    // Here the line carries much of the difference: dashed for empty, 4 units for a plain letter,
    // 12 for a locked one. Right and wrong share a width of 10 and differ in fill and line colour.
    if (highContrast) {
        look.empty = shapes::DashedTile("CellEmptyContrast", kCellSize, kCellRadius, theme::kContrastTile,
                                        theme::kContrastLine, 5.f, 12.f);
        look.letter = shapes::RoundedTile("CellLetterContrast", kCellSize, kCellRadius, theme::kContrastTile,
                                          theme::kContrastLine, 4.f);
        look.locked = shapes::RoundedTile("CellLockedContrast", kCellSize, kCellRadius, theme::kContrastTile,
                                          theme::kContrastLocked, 12.f);
        look.right = shapes::RoundedTile("CellRightContrast", kCellSize, kCellRadius, theme::kContrastRight,
                                         theme::kContrastLine, 10.f);
        look.wrong = shapes::RoundedTile("CellWrongContrast", kCellSize, kCellRadius, theme::kContrastTile,
                                         theme::kContrastWrong, 10.f);
        return look;
    }
    // As in the contrast set, only the empty tile is dashed, so a free place can be told from a
    // filled one without relying on colour.
    look.empty = shapes::DashedTile("CellEmpty", kCellSize, kCellRadius, {1.f, 1.f, 1.f, 0.7f}, theme::kCellEmptyOutline,
                                    4.f, 12.f);
    look.letter = shapes::RoundedTile("CellLetter", kCellSize, kCellRadius, theme::kCellLetter);
    look.locked = shapes::RoundedTile("CellLocked", kCellSize, kCellRadius, theme::kCellLocked, theme::kCellLockedRing, 7.f);
    look.right = shapes::RoundedTile("CellRight", kCellSize, kCellRadius, theme::kCellRight, Color::White(), 6.f);
    look.wrong = shapes::RoundedTile("CellWrong", kCellSize, kCellRadius, Color::White(), theme::kWrongRed, 6.f);
    return look;
}

CellOfWord* BuildCell(engine::Transform* row, int index, const CellLook& look) {
    engine::GameObject* cellObject = ui::Node("Cell" + std::to_string(index), row, kCellSize);
    auto* background = cellObject->AddComponent<engine::Image>();
    background->SetSprite(look.empty);
    background->SetCornerRadius(kCellRadius);
    auto* button = cellObject->AddComponent<engine::Button>();
    // A white tint leaves the picture's colours as they are, so a cell whose button is disabled
    // still shows its state undimmed.
    button->SetDisabledTint(Color::White());
    cellObject->AddComponent<engine::LayoutElement>();
    auto* cell = cellObject->AddComponent<CellOfWord>();
    // The cell gets the image and all five pictures, so a change of state needs only another
    // sprite on the same image.
    cell->myImageComponent = background;
    cell->EmptyBlock = look.empty;
    cell->BlockWithLetter = look.letter;
    cell->BlockWithLockedLetter = look.locked;
    cell->RightWordBackground = look.right;
    cell->WrongWordBackground = look.wrong;
    cell->TextForLetter = ui::AddTileLetter(cellObject->transform(), Color::White());
    ui::Bind(button, cell, &CellOfWord::ClickOnLetter);
    return cell;
}

} // namespace

AnswerRowParts BuildAnswerRow(engine::Transform* parent, const AnswerRowOptions& options) {
    AnswerRowParts parts;
    parts.root = ui::Node("AnswerRow", parent, {1016.f, kCellSize.y}, {0.f, options.y});
    parts.row = parts.root->AddComponent<WordLettersCntrl>();
    auto* layout = parts.root->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(kCellGap);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);

    // The contrast setting is read once, here. A row that already exists keeps its pictures if the
    // setting changes later; it has to be built again to follow.
    const CellLook look = MakeCellLook(AccessSettings::HighContrast());
    for (int i = 0; i < options.cells; ++i) {
        CellOfWord* cell = BuildCell(parts.root->transform(), i, look);
        // Both lists are filled in the same pass, so index i means the same cell in each and
        // matches the name "Cell" plus i.
        parts.cells.push_back(cell);
        parts.row->WordLetters.emplace_back(cell->gameObject());
    }

    // The row's win: a short springy pulse.
    auto* animator = parts.root->AddComponent<engine::Animator>();
    // The punch swells the row's root by about 12 percent and springs back within 0.6 seconds.
    // Scaling the root moves its children along, so the delete button pulses with the cells. Depth
    // stays unscaled.
    animator->AddClip("TheGameIsWon", true, [](engine::GameObject* animated) -> engine::TweenPtr {
        return engine::Tweens::DOPunchScale(animated->transform(), {0.12f, 0.12f, 0.f}, 0.6f, 6);
    });

    // Without this option the returned deleteButton stays null, so a caller that uses the pointer
    // must have asked for the button.
    if (options.deleteButton) {
        parts.deleteButton = ui::AddIconButton(parts.root->transform(), "DeleteButton",
                                               {140.f, 150.f}, options.deleteAt, shapes::Icon::Delete, 80.f);
        // The button is a child of the row, so the layout group would otherwise line it up as one
        // more cell and push the word off centre.
        parts.deleteButton->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
        // Set again once the layout ignores the button, so that deleteAt has the last word on its
        // place.
        parts.deleteButton->transform()->SetLocalPosition({options.deleteAt.x, options.deleteAt.y, 0.f});
        auto* deleteWord = parts.deleteButton->gameObject()->AddComponent<DeleteWord>();
        ui::Bind(parts.deleteButton, deleteWord, &DeleteWord::ClickDeleteWord);
        AddButtonSound(parts.deleteButton->gameObject());
        parts.row->DeleteButton = parts.deleteButton->gameObject();
    }
    return parts;
}
