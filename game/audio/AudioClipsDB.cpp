/*
 * Both searches walk the clip list in order and pass over null entries and clips that are not
 * available.
 */
#include "game/audio/AudioClipsDB.h"

#include "engine/audio/AudioClip.h"

std::shared_ptr<engine::AudioClip> AudioClipsDB::FindClip(std::string_view name) const {
    // The first clip of that name decides: without a file it gives null, even if a duplicate
    // follows.
    for (const auto& clip : AllClips)
        if (clip && clip->name() == name) return clip->available() ? clip : nullptr;
    return nullptr;
}

std::vector<std::shared_ptr<engine::AudioClip>> AudioClipsDB::ClipsContaining(std::string_view part) const {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (const auto& clip : AllClips)
        if (clip && clip->name().find(part) != std::string::npos && clip->available()) out.push_back(clip);
    return out;
}
