#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/data/LanguageId.h"

struct sb_stemmer;

// Snowball stems of words, one stemmer per language, made when first asked for. Not for several threads.
class WordStems {
public:
    WordStems();
    ~WordStems();
    WordStems(const WordStems&) = delete;
    WordStems& operator=(const WordStems&) = delete;

    // The stem of the word in lower case, as UTF-8; empty for a language Snowball has no stemmer for.
    std::string Stem(LanguageId language, std::u16string_view word);

private:
    struct Closer {
        void operator()(sb_stemmer* stemmer) const;
    };
    std::map<LanguageId, std::unique_ptr<sb_stemmer, Closer>> _stemmers = {};
};
