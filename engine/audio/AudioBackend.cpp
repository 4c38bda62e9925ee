/*
 * Keeps the process's one backend in a function-local static, built on first use; Current fills an
 * empty slot, so after installing null the next call creates a recorder.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioBackend& AudioBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return *backend;
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) { Installed() = std::move(backend); }

} // namespace engine
