#include "app/GameHost.h"

#include "engine/backend/headless/HeadlessRunner.h"

engine::Engine& GameHost::engine() { return process().engine(); }

engine::SettingsStore& GameHost::settings() { return process().settings(); }
