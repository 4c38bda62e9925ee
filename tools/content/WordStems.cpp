/*
 * Reduces a word to its Snowball stem in UTF-8, after lowering its case. Stemmers are created on
 * first use and kept per language, so Stem changes the object it is called on. An empty result
 * means there is no stemmer for the language or that stemming failed.
 */
#include "tools/content/WordStems.h"

#include <libstemmer.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "engine/core/Utf.h"

namespace {

const char* AlgorithmOf(LanguageId language) {
    switch (language) {
    case LanguageId::English: return "english";
    case LanguageId::Russian: return "russian";
    case LanguageId::German: return "german";
    case LanguageId::French: return "french";
    case LanguageId::Spanish: return "spanish";
    default: return nullptr;
    }
}

std::u16string Lower(std::u16string_view word) {
    std::u16string out;
    size_t i = 0;
    while (i < word.size()) {
        UChar32 c = 0;
        // Moves i by one unit, or by two for a surrogate pair, so the loop needs no increment of
        // its own.
        U16_NEXT(word.data(), i, word.size(), c);
        const UChar32 lower = u_tolower(c);
        if (U_IS_BMP(lower)) {
            out.push_back(static_cast<char16_t>(lower));
        } else {
            out.push_back(U16_LEAD(lower));
            out.push_back(U16_TRAIL(lower));
        }
    }
    return out;
}

} // namespace

void WordStems::Closer::operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }

WordStems::WordStems() = default;
WordStems::~WordStems() = default;

std::string WordStems::Stem(LanguageId language, std::u16string_view word) {
    auto it = _stemmers.find(language);
    if (it == _stemmers.end()) {
        const char* algorithm = AlgorithmOf(language);
        sb_stemmer* stemmer = algorithm ? sb_stemmer_new(algorithm, "UTF_8") : nullptr;
        // A null stemmer is stored as well, so an unsupported language is not tried again on each
        // call.
        it = _stemmers.emplace(language, std::unique_ptr<sb_stemmer, Closer>(stemmer)).first;
    }
    if (!it->second) return {};
    // "Ёж" and "Еж" are one word to a reader.
    std::u16string lower = Lower(word);
    // Runs after Lower, so testing for the small letter covers the capital too.
    if (language == LanguageId::Russian)
        for (char16_t& c : lower)
            if (c == u'ё') c = u'е';
    const std::string utf8 = engine::Utf16To8(lower);
    const sb_symbol* stem =
        sb_stemmer_stem(it->second.get(), reinterpret_cast<const sb_symbol*>(utf8.data()), static_cast<int>(utf8.size()));
    if (!stem) return {};
    // The stemmer owns the buffer and reuses it on the next call, so the stem is copied out here.
    return std::string(reinterpret_cast<const char*>(stem), static_cast<size_t>(sb_stemmer_length(it->second.get())));
}
