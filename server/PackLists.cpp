/*
 * Builds one JSON text for each pack and language in the constructor and keeps it in a map, so
 * answering a request is a lookup with no JSON work. Find hands out a pointer into that map, which
 * nothing changes after construction, so the pointer holds as long as the PackLists object.
 */
#include "server/PackLists.h"

#include "engine/platform/Json.h"

PackLists::PackLists(const PackCatalog& catalog, const std::string& publicBaseUrl) {
    for (const PackCatalog::Pack& pack : catalog.packs()) {
        // Named apart rather than bound: clang 14 (the fuzzing build) cannot capture a structured binding.
        for (const auto& entry : pack.words) {
            const LanguageId language = entry.first;
            const std::vector<std::u16string>& words = entry.second;
            const std::optional<std::string> json = engine::WriteJson([&](engine::JsonWriter& w) {
                w.StartObject();
                w.Key("images");
                w.StartArray();
                // The index runs over the pictures and also picks the word, so a language needs at
                // least as many words as the pack has pictures.
                for (std::size_t i = 0; i < pack.pictures.size(); ++i) {
                    w.StartObject();
                    w.Key("id");
                    w.Int(static_cast<int>(i));
                    w.Key("text");
                    engine::WriteJsonString(w, words[i]);
                    w.Key("url");
                    engine::WriteJsonString(w, publicBaseUrl + "/" + pack.pictures[i]);
                    w.EndObject();
                }
                w.EndArray();
                w.EndObject();
                return true;
            });
            // A text that could not be written is left out, and Find then answers null for it.
            if (json) _lists.emplace(std::make_pair(pack.id, language), *json);
        }
    }
}

const std::string* PackLists::Find(int id, LanguageId language) const {
    const auto it = _lists.find({id, language});
    return it == _lists.end() ? nullptr : &it->second;
}
