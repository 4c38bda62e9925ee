#pragma once
#include <string>

#include "engine/core/Component.h"

// The music switch: flips "MusicOn", starts or stops the music and moves its graphic (the
// object's animator, boolean "IsMusicOn"; without an animator only the setting and the music
// change).
class ToogleMusic : public engine::Component {
public:
    static constexpr const char* kParameter = "IsMusicOn";

    // The switch's tap.
    void ChangeMusicState();
    void SetTurnOnPositionMusic();
    void SetTurnOffPositionMusic();

    std::string TypeName() const override { return "ToogleMusic"; }

protected:
    void Start() override;

private:
    void SetPosition(bool on);
};
