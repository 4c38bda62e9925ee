/*
 * Builds the audio objects of a scene in code and ties them together: the clip table, the manager
 * object with its three sources, the two sound switches and the sound of a button. BuildSwitchRow
 * makes only a row's look, its button and its animator clips; the caller adds the component that
 * holds the state and the listener that reacts to the tap. Listeners and clips keep a Ref and test
 * it at each call, so one that outlives its target does nothing.
 */
#include "game/shell/scenes/AudioObjects.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioClipChoose.h"
#include "game/audio/AudioClipsDB.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSingleton.h"
#include "game/audio/ToogleMusic.h"
#include "game/audio/ToogleSound.h"
#include "game/audio/ToogleSoundd.h"
#include "game/localization/TextLocalization.h"

namespace {

// Each name is the clip's name and, after the folder, its path: "tap" becomes "Audio/tap". The
// count goes with the list: with fewer names the rest would be empty entries, and more would not
// compile.
constexpr std::array<std::string_view, 10> kClipNames{
    "tap",   "hint",         "right_word",         "wrong_word",         "open_picture_free", "open_picture_coins",
    "level", "button_click", "background_music_1", "background_music_2"};
constexpr std::string_view kAudioFolder = "Audio/";

constexpr float kMusicVolume = 0.5f;
constexpr engine::Vec2 kRowSize{720.f, 140.f};
constexpr float kRowGap = 172.f;
constexpr engine::Vec2 kTrackSize{200.f, 100.f};
constexpr float kKnobDiameter = 80.f;
// With its radius of 40 the knob reaches 90 from the middle of a track that ends at 100, so a
// margin of 10 stays at either end.
constexpr float kKnobTravel = 50.f;
constexpr float kSlideSeconds = 0.2f;
constexpr engine::Color kRowColour{1.f, 1.f, 1.f, 0.96f};
constexpr engine::Color kLabelColour{0.16f, 0.18f, 0.24f, 1.f};
constexpr engine::Color kAccent{0.18f, 0.52f, 0.96f, 1.f};
constexpr engine::Color kTrackOff{0.72f, 0.74f, 0.78f, 1.f};
constexpr engine::Color kKnobOutline{0.16f, 0.18f, 0.24f, 0.35f};

engine::AudioSource* AddSource(engine::GameObject* owner, const char* name, bool loop, float volume) {
    auto* source = engine::GameObject::Create(name, owner->transform())->AddComponent<engine::AudioSource>();
    source->SetLoop(loop);
    source->SetVolume(volume);
    return source;
}

engine::Image* AddImage(engine::GameObject* object, engine::Vec2 size, engine::Color colour, float radius) {
    object->transform()->SetSize(size);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    return image;
}


// The knob rests left (off) as built; the clips slide it and colour the track.
void AddSwitchClips(engine::GameObject* row, const char* parameter, engine::Image* track, engine::GameObject* knob) {
    auto* animator = row->AddComponent<engine::Animator>();
    const engine::Ref<engine::Image> trackRef(track);
    const engine::Ref<engine::GameObject> knobRef(knob);
    // One clip for each value of the boolean, which a component such as AccessSwitch sets.
    for (const bool on : {true, false}) {
        animator->AddClip(parameter, on, [trackRef, knobRef, on](engine::GameObject*) -> engine::TweenPtr {
            engine::Image* liveTrack = trackRef.get();
            engine::GameObject* liveKnob = knobRef.get();
            // Either object may be gone while the animator lives on; then there is nothing to
            // slide.
            if (!liveTrack || !liveKnob) return nullptr;
            // The colour changes at once, and only the knob takes the 0.2 s. Its target is a fixed
            // position, 50 or -50, and not a step from where it is, so a slide begun halfway still
            // ends in the right place.
            liveTrack->SetColor(on ? kAccent : kTrackOff);
            return engine::Tweens::DOLocalMoveX(liveKnob->transform(), on ? kKnobTravel : -kKnobTravel, kSlideSeconds);
        });
    }
}

} // namespace

// A row: rounded panel, icon, caption and an on/off track on the right. The row is the button.
engine::GameObject* BuildSwitchRow(engine::Transform* parent, const char* name, float y, const char16_t* captionKey,
                                   const char* iconPath, const char* parameter) {
    engine::GameObject* row = engine::GameObject::Create(name, parent);
    row->transform()->SetLocalPosition({0.f, y, 0.f});
    engine::Image* panel = AddImage(row, kRowSize, kRowColour, 24.f);
    panel->SetShadow(engine::Image::Shadow{true, {0.f, -6.f}, 18.f, {0.f, 0.f, 0.f, 0.18f}});
    auto* button = row->AddComponent<engine::Button>();
    button->SetTargetGraphic(panel);

    // Positions in the row count from its middle, so its left edge is at -360.
    const float left = -kRowSize.x / 2.f;
    engine::GameObject* icon = engine::GameObject::Create("Icon", row->transform());
    // A margin of 32 and half the icon's width of 80 put its centre at -288.
    icon->transform()->SetLocalPosition({left + 32.f + 40.f, 0.f, 0.f});
    engine::Image* iconImage = AddImage(icon, {80.f, 80.f}, engine::Color::White(), 0.f);
    iconImage->SetRaycastTarget(false);
    iconImage->SetPreserveAspect(true);
    auto sprite = iconPath ? engine::Sprite::Load(iconPath) : nullptr;
    // Kept in a variable because the sprite itself is moved away on the next line, and the
    // caption's layout still needs the answer.
    const bool hasIcon = sprite != nullptr;
    if (hasIcon) iconImage->SetSprite(std::move(sprite));
    else icon->SetActive(false);

    // With an icon the caption starts after the margin of 32, the icon's 80 and a gap of 24;
    // without one it moves left into the free space.
    const float captionLeft = hasIcon ? 136.f : 40.f;
    engine::GameObject* caption = engine::GameObject::Create("Caption", row->transform());
    // The pivot is on the left edge, so the position below is where the caption begins, whatever
    // its width.
    caption->transform()->SetPivot({0.f, 0.5f});
    caption->transform()->SetLocalPosition({left + captionLeft, 0.f, 0.f});
    // The width is what remains before the track: 720 - 136 - 200 - 64 = 320 with an icon and 416
    // without. Either way the caption ends at 96 and the track begins at 128.
    caption->transform()->SetSize({kRowSize.x - captionLeft - kTrackSize.x - 64.f, 96.f});
    // The key goes in before the text widget exists: in the first scene no table is loaded yet, and
    // a marker shown now would leave the caption red for good.
    caption->AddComponent<TextLocalization>()->Key(captionKey);
    auto* text = caption->AddComponent<engine::Text>();
    text->SetFontSize(48.f);
    text->SetColor(kLabelColour);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    text->SetWrap(false);
    text->SetBestFit(true, 32.f);

    engine::GameObject* track = engine::GameObject::Create("Track", row->transform());
    track->transform()->SetLocalPosition({kRowSize.x / 2.f - 32.f - kTrackSize.x / 2.f, 0.f, 0.f});
    engine::Image* trackImage = AddImage(track, kTrackSize, kTrackOff, kTrackSize.y / 2.f);
    // Track and knob take no raycasts, so a tap on them reaches the row's panel, the button's
    // target graphic.
    trackImage->SetRaycastTarget(false);
    engine::GameObject* knob = engine::GameObject::Create("Knob", track->transform());
    knob->transform()->SetLocalPosition({-kKnobTravel, 0.f, 0.f});
    engine::Image* knobImage =
        AddImage(knob, {kKnobDiameter, kKnobDiameter}, engine::Color::White(), kKnobDiameter / 2.f);
    knobImage->SetRaycastTarget(false);
    knobImage->SetOutline(3.f, kKnobOutline);
    knobImage->SetShadow(engine::Image::Shadow{true, {0.f, -3.f}, 8.f, {0.f, 0.f, 0.f, 0.2f}});

    AddSwitchClips(row, parameter, trackImage, knob);
    return row;
}

// Each call makes a new table with new clip objects; two tables share nothing.
std::shared_ptr<AudioClipsDB> BuildAudioClipsDB() {
    auto db = std::make_shared<AudioClipsDB>();
    for (const std::string_view name : kClipNames)
        db->AllClips.push_back(
            std::make_shared<engine::AudioClip>(std::string(name), std::string(kAudioFolder) + std::string(name)));
    return db;
}

// The sources are children of the manager's object, so whatever keeps that object across a scene
// load keeps them with it.
AudioManagerParts BuildAudioManager() {
    AudioManagerParts parts;
    parts.object = engine::GameObject::Create("AudioManager");
    parts.singleton = parts.object->AddComponent<AudioSingleton>();
    parts.singleton->AudioClipsDB = BuildAudioClipsDB();
    parts.manager = parts.object->AddComponent<AudioManager>();
    parts.manager->MusicAudioSource = AddSource(parts.object, "Music", true, kMusicVolume);
    parts.manager->EffectsAudioSource = AddSource(parts.object, "Effects", false, 1.f);
    parts.manager->EffectsAudioSourceTwo = AddSource(parts.object, "EffectsTwo", false, 1.f);
    return parts;
}

SoundSwitchParts BuildSoundSwitches(engine::Transform* parent) {
    SoundSwitchParts parts;
    // The rows lie at 86 and -86; at a height of 140 each, that leaves a gap of 32 between them.
    parts.music = BuildSwitchRow(parent, "MusicSwitch", kRowGap / 2.f, u"settings_music", "Images/Icons/music",
                                 ToogleMusic::kParameter);
    auto* music = parts.music->AddComponent<ToogleMusic>();
    parts.music->GetComponent<engine::Button>()->onClick.AddListener([ref = engine::Ref<ToogleMusic>(music)] {
        if (ToogleMusic* live = ref.get()) live->ChangeMusicState();
    });

    parts.sound = BuildSwitchRow(parent, "SoundSwitch", -kRowGap / 2.f, u"settings_sound", "Images/Icons/sound",
                                 ToogleSound::kParameter);
    parts.sound->AddComponent<AudioClipChoose>()->ChoosedAudioClip = u"button_click";
    auto* sound = parts.sound->AddComponent<ToogleSound>();
    parts.sound->GetComponent<engine::Button>()->onClick.AddListener([ref = engine::Ref<ToogleSound>(sound)] {
        if (ToogleSound* live = ref.get()) live->ChangeSoundState();
    });
    return parts;
}

// Does nothing for a null object or one without a button. Each call adds one more listener, so a
// second call on the same button does not replace the first sound.
void AddButtonSound(engine::GameObject* buttonObject, std::u16string clipName) {
    if (!buttonObject) return;
    auto* button = buttonObject->GetComponent<engine::Button>();
    if (!button) return;
    buttonObject->AddComponent<AudioClipChoose>()->ChoosedAudioClip = std::move(clipName);
    auto* sound = buttonObject->AddComponent<ToogleSoundd>();
    button->onClick.AddListener([ref = engine::Ref<ToogleSoundd>(sound)] {
        if (ToogleSoundd* live = ref.get()) live->CheckSoundState();
    });
}
