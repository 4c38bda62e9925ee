#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/SaveStatus.h"

namespace engine {
class GameObject;
}
class TextLocalization;

// The notice that progress is not being saved: shown on whatever screen is up while saving fails,
// saying why and what to do, until a save goes through again or the player closes it (then it
// stays closed for that cause). Lives on an object that stays active; Panel is what shows.
class SaveNotice : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel = nullptr;
    engine::Ref<TextLocalization> Message = nullptr;

    // The close button.
    void Close();

    std::string TypeName() const override { return "SaveNotice"; }

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();

    SaveStatus::Cause _shown = SaveStatus::Cause::None;
};
