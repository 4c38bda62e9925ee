// The pack-list reader: any answer either reads as a list of entries or is refused with a reason.
#include "fuzz/FuzzSupport.h"
#include "game/categories/PackDownload.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Clear();
    const std::string_view body = fuzz::Bytes(data, size);
    PackWithParametrs pack;
    pack.images.resize(1);
    std::string error;
    if (!PackWithParametrs::Parse(body, pack, &error)) {
        fuzz::Expect(!error.empty(), "a refused list names no reason");
        fuzz::Expect(pack.images.size() == 1, "a refused list changed the result");
        return 0;
    }
    // An entry takes at least two bytes of text ("{}" or "0,"); every text comes from the answer.
    fuzz::Expect(pack.images.size() <= size / 2, "more entries than the answer can hold");
    for (const ResponseInfo& entry : pack.images)
        fuzz::Expect(entry.url.size() <= size && entry.text.size() <= size, "an entry is longer than the answer");
    return 0;
}
