/*
 * Runs the bar's fill as one coroutine, whose id in _fill also serves as the is-filling flag.
 * ShowProgressAnimation resets first, so a new fill replaces a running one, and the routine clears
 * the id itself at its end. The target is read again on each step, so a change during the fill is
 * followed.
 */
#include "game/categories/Progress.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundSettings.h"
#include "game/shell/RequireWired.h"

namespace {
constexpr float kWaitBeforeFill = 0.7f;
}

void Progress::Start() { RequireWired(*this, {{"_progressImage", _progressImage}, {"speed (above 0)", speed > 0.f}}); }

void Progress::ShowProgressAnimation() {
    ResetProgressBar();
    _fill = StartCoroutine(Fill());
}

void Progress::ResetProgressBar() {
    StopFillSound();
    if (_fill) StopCoroutine(_fill);
    _fill = {};
    currentAmount = 0.f;
    ShowAmount();
}

engine::Routine Progress::Fill() {
    co_await engine::Seconds(kWaitBeforeFill);
    // With a target of 0 the loop below is skipped and the sound is stopped right after it starts.
    SoundSettings::PlayAudio(u"level");
    // A speed of 0 would keep the sound going for good; such a bar stays where it is.
    while (currentAmount < static_cast<float>(_currentLevel) && speed > 0.f) {
        // With reduced motion the bar stands at its target at once.
        currentAmount = engine::Tweens::ReducedMotion() ? static_cast<float>(_currentLevel)
                                                        : currentAmount + speed * engine::Time::deltaTime();
        // At speed 50 a frame of 0.02 s adds 1 point, so a target of 30 takes about 30 frames.
        ShowAmount();
        co_await engine::NextFrame();
    }
    StopFillSound();
    _fill = {};
}

void Progress::ShowAmount() {
    // The image takes a fraction: 30 points become 0.3.
    if (engine::Image* bar = _progressImage.get()) bar->SetFillAmount(currentAmount / 100.f);
}

void Progress::StopFillSound() {
    if (AudioManager* audio = AudioManager::I())
        if (engine::AudioSource* channel = audio->EffectsAudioSource.get()) channel->Stop();
}
