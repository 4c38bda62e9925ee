#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

// Every untranslated clip of the game, music and effects alike, each under its own name. The
// list is game content; a listed clip whose file is missing counts as absent.
class AudioClipsDB {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> AllClips{};

    // The clip named exactly `name`; null when it is not listed or has no file.
    std::shared_ptr<engine::AudioClip> FindClip(std::string_view name) const;
    // The clips whose name contains `part` (case counts) and that have a file, in list order.
    std::vector<std::shared_ptr<engine::AudioClip>> ClipsContaining(std::string_view part) const;
};
