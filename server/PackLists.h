#pragma once
#include <map>
#include <string>
#include <utility>

#include "game/data/LanguageId.h"
#include "server/PackCatalog.h"

// The answer to the pack-list request for every pack and language, made once at start-up: a pack's list
// does not change while the server runs. JSON: {"images":[{"id":n,"text":word,"url":address},...]} in
// level order, id the level's index, url the public base address and the picture's path in the pack folder.
class PackLists {
public:
    PackLists(const PackCatalog& catalog, const std::string& publicBaseUrl);

    // Null for a pack or language the catalog does not have.
    const std::string* Find(int id, LanguageId language) const;

private:
    std::map<std::pair<int, LanguageId>, std::string> _lists = {};
};
