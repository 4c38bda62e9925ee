#pragma once
#include "engine/core/Component.h"

// Keeps the first object that carries it alive across scene loads; later carriers lose it.
class DontDestroyOnLoadM : public engine::Component {
public:
    inline static bool forDestroy = false;
    static void ResetClassState() { forDestroy = false; }

protected:
    void Awake() override;
};
