// The saved-state reader and writer: any text either reads or is refused without a crash, exactly as the
// general reader alone reads or refuses it, and for a text that reads, write, read, write gives the same text. Only the pure JSON functions run: no data folder is opened.
#include "fuzz/FuzzSupport.h"
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Clear();
    std::string error;
    GameData first;
    const bool read = GameDataJson::FromJson(fuzz::Bytes(data, size), first, &error);
    GameData general;
    std::string generalError;
    const bool generalRead = GameDataJson::FromJsonGeneral(fuzz::Bytes(data, size), general, &generalError);
    fuzz::Expect(read == generalRead && error == generalError,
                 "the general reader alone decides otherwise: \"" + error + "\" against \"" + generalError + "\"");
    if (!read) {
        fuzz::Expect(!error.empty(), "a refused text names no reason");
        return 0;
    }
    const std::string once = GameDataJson::ToJson(first);
    fuzz::Expect(once == GameDataJson::ToJson(general), "the general reader alone reads another state");
    fuzz::Expect(!once.empty(), "a state that was read cannot be written");
    GameData second;
    fuzz::Expect(GameDataJson::FromJson(once, second, &error), "the written text does not read back: " + error);
    const std::string twice = GameDataJson::ToJson(second);
    fuzz::Expect(once == twice, "write, read, write changed the text:\n" + once + "\n" + twice);
    return 0;
}
