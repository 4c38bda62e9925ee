// Saving and loading a full-size game state: GameDataJson against the writer and reader it had before
// (bench/GameDataJsonBefore.h, RapidJSON's writer and a DOM parse) and against nlohmann/json doing the same
// work on the same records (build the document and dump it; parse and build the records). nlohmann::json
// sorts keys; ordered_json keeps the field order that the saved form needs, so both are shown.
// The save as the player waits for it, measured from the call to its return: before, the whole text
// written and committed in place; now, only the changed category written again and the text handed to
// the settings store's writer thread in pieces, which that thread joins.
#include <benchmark/benchmark.h>

#include "engine/core/Utf.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveText.h"
#include "SaveTextHashed.h"
#include "SaveTextPrints.h"
#include "GameDataJsonBefore.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
#define LUMIVEX_HAVE_NLOHMANN 1
#endif

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- the state: 10 categories of 100 levels, plus the tutorial level, five words each ------------------

std::u16string RandomWord(std::mt19937& random, std::u16string_view letters) {
    const size_t length = 3 + random() % 8;  // 3 to 10 letters
    std::u16string word;
    for (size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
    return word;
}

const GameData& FullState() {
    static const GameData state = [] {
        std::mt19937 random(1234);
        const std::u16string_view russian = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
        const std::u16string_view english = u"abcdefghijklmnopqrstuvwxyz";
        const std::u16string_view german = u"abcdefghijklmnopqrstuvwxyzäöüß";
        const std::u16string_view french = u"abcdefghijklmnopqrstuvwxyzéèàçê";
        const std::u16string_view spanish = u"abcdefghijklmnopqrstuvwxyzñáéíó";
        const std::pair<LanguageId, std::u16string_view> languages[] = {
            {LanguageId::Russian, russian}, {LanguageId::English, english}, {LanguageId::German, german},
            {LanguageId::French, french}, {LanguageId::Spanish, spanish}};
        const char16_t* const names[] = {u"Животные", u"Спорт", u"Еда", u"Природа", u"Города",
                                         u"Литература", u"Личности", u"Музыка", u"Флаги", u"Фильмы"};
        const char16_t* const pictures[] = {u"Animals", u"Sport", u"Food", u"Nature", u"Cities",
                                            u"Literature", u"Personality", u"Music", u"Flags", u"Movies"};

        GameData data;
        for (const auto& [id, letters] : languages) {
            auto language = std::make_shared<Language>();
            language->FullIconName = u"flag_" + engine::Utf8To16(std::string(LanguageIdName(id)));
            language->EnglishFullName = engine::Utf8To16(std::string(LanguageIdName(id)));
            language->SystemAnalog = id;
            data.Languages.push_back(language);
        }
        *data.CurrentLanguage = *data.Languages[1];
        data.CurrentPlayer->Coins = 4321;
        data.CurrentPlayer->isTutorialModeDone = true;
        data.Alphabet = std::vector<char16_t>(english.begin(), english.end());

        int levelId = 0;
        for (int c = 0; c < 10; ++c) {
            auto category = std::make_shared<Category>();
            category->Id = c;
            category->Price = c < 3 ? 0 : 100;
            category->CategoryState = c < 3 ? ConstantsManager::StateOfCategories::OPENED
                                            : ConstantsManager::StateOfCategories::HIT_OFFER;
            category->CurrentProgressDownload = c < 3 ? 1.0f : 0.37f * static_cast<float>(c);
            category->ImgCounter = c * 7;
            category->NamePictureForLevels = pictures[c];
            for (const auto& [id, letters] : languages) {
                auto name = std::make_shared<CategoryTranslatableField>();
                name->SystemAnalog = id;
                name->Name = names[c];
                category->TranslatableFields.push_back(name);
            }
            const int levels = c == 0 ? 101 : 100;
            for (int l = 0; l < levels; ++l) {
                auto level = std::make_shared<Level>();
                for (const auto& [id, letters] : languages) {
                    auto word = std::make_shared<LevelTranslatableField>();
                    word->LevelId = levelId;
                    word->Word = (c == 0 && l == 0 && id == LanguageId::Russian) ? u"Кот" : RandomWord(random, letters);
                    word->SystemAnalog = id;
                    level->TranslatableFields.push_back(word);
                }
                ++levelId;
                level->IsCompleted = l < 20;
                if (l == 20) {  // the board in play of this category
                    const std::u16string& word = level->TranslatableFields[1]->Word;
                    for (int p = 0; p < 14; ++p) {
                        const char16_t letter = p < static_cast<int>(word.size()) ? word[p] : english[random() % 26];
                        auto slot = std::make_shared<DisplayingLetter>(p, -1, letter);
                        level->LettersInPool.push_back(slot);
                    }
                    for (int k = 0; k < 3; ++k) {
                        auto placed = level->LettersInPool[static_cast<size_t>(k)];
                        placed->CellIndexWordContainer = k;
                        placed->IsLocked = k == 0;
                        level->LettersInWordContainer.push_back(placed);
                    }
                    for (int k = 0; k < 3; ++k)
                        level->Points.push_back(std::make_shared<Point>(100.5f * k, -37.25f + k, 0.0f, 180.0f));
                }
                category->Levels.push_back(level);
            }
            data.AllCategories.push_back(category);
        }
        return data;
    }();
    return state;
}

const std::string& SavedText() {
    static const std::string text = GameDataJson::ToJson(FullState());
    return text;
}

void BM_Save_GameDataJson(benchmark::State& state) {
    const GameData& data = FullState();
    for (auto _ : state) {
        std::string text = GameDataJson::ToJson(data);
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(SavedText().size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SavedText().size()));
}
BENCHMARK(BM_Save_GameDataJson)->Unit(benchmark::kMillisecond);

void BM_Save_Before(benchmark::State& state) {
    const GameData& data = FullState();
    for (auto _ : state) {
        std::string text = before::ToJson(data);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SavedText().size()));
}
BENCHMARK(BM_Save_Before)->Unit(benchmark::kMillisecond);

// A copy of the state that a benchmark may change: a picture tap adds a hole to one level.
GameData& ChangingState() {
    static GameData data = [] {
        GameData copy = FullState();
        GameDataJson::FromJson(SavedText(), copy);
        return copy;
    }();
    return data;
}

// What a picture tap changes: one hole more (or, every 20th, the holes cleared) in one category's level.
void TapChange(GameData& data, int n) {
    auto& points = data.AllCategories[static_cast<size_t>(n % 3)]->Levels[20]->Points;
    if (points.size() >= 20) points.clear();
    points.push_back(std::make_shared<Point>(static_cast<float>(n % 500), 200.0f, 0.0f, 180.0f));
}

// The save after one picture tap: only the changed category is written again. Saver is today's SaveText
// (pieces shared with the store, levels hashed a category at a time while the next ones are fetched), the
// one before it (one joined text, each level's print hashed on its own: _Hashed), or the one that kept and
// compared each level's whole print (_Prints).
template <class Saver>
void BM_Save_OneCategoryChanged(benchmark::State& state) {
    GameData& data = ChangingState();
    Saver save;
    save.Write(data);
    int n = 0;
    for (auto _ : state) {
        TapChange(data, n++);
        auto text = save.Write(data);
        benchmark::DoNotOptimize(text);
    }
    state.counters["rewritten"] = static_cast<double>(save.LastRewritten());
}
BENCHMARK(BM_Save_OneCategoryChanged<prints_before::SaveText>)->Name("BM_Save_OneCategoryChanged_Prints")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_OneCategoryChanged<hashed_before::SaveText>)->Name("BM_Save_OneCategoryChanged_Hashed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_OneCategoryChanged<SaveText>)->Name("BM_Save_OneCategoryChanged")->Unit(benchmark::kMillisecond);

// The same with the state gone cold in a frame's time between saves, and no store: the saver's own part of
// the main-thread save.
template <class Saver>
void BM_Save_OneCategoryChangedAfterGap(benchmark::State& state) {
    GameData& data = ChangingState();
    Saver save;
    save.Write(data);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TapChange(data, n++);
        std::this_thread::sleep_for(std::chrono::microseconds(16600));
        state.ResumeTiming();
        auto text = save.Write(data);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Save_OneCategoryChangedAfterGap<hashed_before::SaveText>)->Name("BM_Save_OneCategoryChangedAfterGap_Hashed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save_OneCategoryChangedAfterGap<SaveText>)->Name("BM_Save_OneCategoryChangedAfterGap")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load_Before(benchmark::State& state) {
    const std::string& text = SavedText();
    GameData data;
    for (auto _ : state) {
        const bool ok = before::FromJson(text, data);
        if (!ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load_Before)->Unit(benchmark::kMillisecond);

void BM_Load_GameDataJson(benchmark::State& state) {
    const std::string& text = SavedText();
    GameData data;
    for (auto _ : state) {
        const bool ok = GameDataJson::FromJson(text, data);
        if (!ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load_GameDataJson)->Unit(benchmark::kMillisecond);

// The general reader alone (an in-situ RapidJSON document, then the records), which GameDataJson falls back
// on for any text not in the plain form.
void BM_Load_GeneralReader(benchmark::State& state) {
    const std::string& text = SavedText();
    GameData data;
    for (auto _ : state) {
        const bool ok = GameDataJson::FromJsonGeneral(text, data);
        if (!ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load_GeneralReader)->Unit(benchmark::kMillisecond);

class StoreFolder {
public:
    StoreFolder() : _path(std::filesystem::temp_directory_path() / ("lumivex-bench-store-" + std::to_string(getpid()))) {
        engine::Log::SetEcho(false);
        std::filesystem::create_directories(_path);
    }
    ~StoreFolder() { std::filesystem::remove_all(_path); }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The full text into the stored settings: committed in place (before), or handed to the writer thread.
void BM_StoreSavedText(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    StoreFolder folder;
    {
        auto store = engine::SettingsStore::Open(folder.path());
        store->SetWriteBehind(behind);
        const std::string& text = SavedText();
        for (auto _ : state) {
            std::string copy = text;
            store->SetStringMoved("GameData", std::move(copy));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
        const auto progress = store->WriteProgress();
        state.counters["commits_per_save"] = static_cast<double>(progress.commits) / static_cast<double>(progress.changes);
    }
}
BENCHMARK(BM_StoreSavedText)->ArgName("behind")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One save on the main thread from the call to its return, after a picture tap's change. Before: the whole
// state written by the old writer and committed in place. Now: SaveText and the store writing behind.
void BM_SaveMainThread_Before(benchmark::State& state) {
    StoreFolder folder;
    auto store = engine::SettingsStore::Open(folder.path());
    store->SetWriteBehind(false);
    GameData& data = ChangingState();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TapChange(data, n++);
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
        state.ResumeTiming();
        store->SetStringMoved("GameData", before::ToJson(data));
    }
}
// Back to back, and after a frame's idle time as the saver below, so that each is set beside its like.
BENCHMARK(BM_SaveMainThread_Before)->ArgName("gap_us")->Arg(0)->Arg(16600)->Unit(benchmark::kMillisecond)->UseRealTime();

// A saver's text as the game hands it to the store: one string moved in, or pieces shared.
void Hand(engine::SettingsStore& store, std::string&& text) { store.SetStringMoved("GameData", std::move(text)); }
void Hand(engine::SettingsStore& store, engine::TextPieces&& text) { store.SetTextPieces("GameData", std::move(text)); }

template <class Saver>
void BM_SaveMainThread_WriteBehind(benchmark::State& state) {
    StoreFolder folder;
    auto store = engine::SettingsStore::Open(folder.path());
    GameData& data = ChangingState();
    Saver save;
    save.Write(data);
    int n = 0;
    double writeUs = 0;
    double handUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TapChange(data, n++);
        // A tap every frame at most: the writer has had a frame's time since the last save.
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
        state.ResumeTiming();
        // Its two parts: writing the text, and handing it to the store.
        const auto start = std::chrono::steady_clock::now();
        auto text = save.Write(data);
        const auto written = std::chrono::steady_clock::now();
        Hand(*store, std::move(text));
        writeUs += std::chrono::duration<double, std::micro>(written - start).count();
        handUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - written).count();
    }
    state.counters["write_us"] = writeUs / static_cast<double>(state.iterations());
    state.counters["hand_us"] = handUs / static_cast<double>(state.iterations());
    store->Flush();
    const auto progress = store->WriteProgress();
    state.counters["commits_per_save"] = static_cast<double>(progress.commits) / static_cast<double>(progress.changes);
}
BENCHMARK(BM_SaveMainThread_WriteBehind<prints_before::SaveText>)->Name("BM_SaveMainThread_WriteBehind_Prints")->ArgName("gap_us")->Arg(0)->Arg(16600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMainThread_WriteBehind<hashed_before::SaveText>)->Name("BM_SaveMainThread_WriteBehind_Hashed")->ArgName("gap_us")->Arg(0)->Arg(16600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMainThread_WriteBehind<SaveText>)->Name("BM_SaveMainThread_WriteBehind")->ArgName("gap_us")->Arg(0)->Arg(16600)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef LUMIVEX_HAVE_NLOHMANN

template <class T> struct IsShared : std::false_type {};
template <class R> struct IsShared<std::shared_ptr<R>> : std::true_type { using Record = R; };
template <class T> struct IsList : std::false_type {};
template <class R> struct IsList<std::vector<std::shared_ptr<R>>> : std::true_type { using Record = R; using Items = std::vector<std::shared_ptr<R>>; };
template <class R> struct IsList<FrozenList<R>> : std::true_type { using Record = R; using Items = typename FrozenList<R>::Items; };

// The same field lists, walked into and out of an nlohmann document.
template <class Json>
struct ToNlohmann {
    Json* out;
    template <size_t N, class T>
    void operator()(const char (&name)[N], const T& value) { (*out)[name] = Value(value); }

    template <class R>
    static Json Record(const R& record) {
        Json object = Json::object();
        ToNlohmann v{&object};
        R::Fields(v, record);
        return object;
    }

    template <class T>
    static Json Value(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
            return value;
        } else if constexpr (std::is_same_v<T, char16_t>) {
            return static_cast<unsigned>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return std::isfinite(value) ? Json(static_cast<double>(value)) : Json(nullptr);
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            return engine::Utf16To8(value);
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<char16_t>>>) {
            Json array = Json::array();
            if (value)
                for (const char16_t c : *value) array.push_back(static_cast<unsigned>(c));
            return array;
        } else if constexpr (IsList<T>::value) {
            Json array = Json::array();
            for (const auto& element : value) array.push_back(Record(*element));
            return array;
        } else {
            return Record(*value);
        }
    }
};

template <class Json>
struct FromNlohmann {
    const Json* in;
    bool ok = true;
    template <size_t N, class T>
    void operator()(const char (&name)[N], T& field) {
        const auto it = in->find(name);
        if (it == in->end() || it->is_null() || !ok) return;
        ok = Read(*it, field);
    }

    template <class R>
    static bool Record(const Json& object, R& record) {
        if (!object.is_object()) return false;
        FromNlohmann v{&object};
        R::Fields(v, record);
        return v.ok;
    }

    template <class T>
    static bool Read(const Json& value, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) return false;
            field = value.template get<bool>();
        } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
            if (!value.is_number_integer()) return false;
            const auto n = value.template get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return false;
            field = static_cast<T>(n);
        } else if constexpr (std::is_same_v<T, char16_t>) {
            if (!value.is_number_unsigned() || value.template get<uint64_t>() > 0xFFFF) return false;
            field = static_cast<char16_t>(value.template get<uint64_t>());
        } else if constexpr (std::is_same_v<T, float>) {
            if (!value.is_number()) return false;
            field = static_cast<float>(value.template get<double>());
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            if (!value.is_string()) return false;
            field = engine::Utf8To16(value.template get_ref<const std::string&>());
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<char16_t>>>) {
            if (!value.is_array()) return false;
            std::vector<char16_t> letters(value.size());
            for (size_t i = 0; i < value.size(); ++i)
                if (!Read(value[i], letters[i])) return false;
            field = std::move(letters);
        } else if constexpr (IsList<T>::value) {
            if (!value.is_array()) return false;
            typename IsList<T>::Items records;
            records.reserve(value.size());
            for (const auto& element : value) {
                auto record = std::make_shared<typename IsList<T>::Record>();
                if (!Record(element, *record)) return false;
                records.push_back(std::move(record));
            }
            field = T(std::move(records));
        } else {
            auto record = std::make_shared<typename IsShared<T>::Record>(*field);
            if (!Record(value, *record)) return false;
            field = std::move(record);
        }
        return true;
    }
};

template <class Json>
void SaveWithNlohmann(benchmark::State& state) {
    const GameData& data = FullState();
    size_t size = 0;
    for (auto _ : state) {
        std::string text = ToNlohmann<Json>::Record(data).dump();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SavedText().size()));
}

template <class Json>
void LoadWithNlohmann(benchmark::State& state) {
    const std::string text = ToNlohmann<Json>::Record(FullState()).dump();
    GameData data;
    for (auto _ : state) {
        const Json document = Json::parse(text, nullptr, false);
        GameData staged = data;
        if (document.is_discarded() || !FromNlohmann<Json>::Record(document, staged)) {
            state.SkipWithError("load failed");
            break;
        }
        data.Alphabet = std::move(staged.Alphabet);
        data.Languages = std::move(staged.Languages);
        *data.CurrentLanguage = *staged.CurrentLanguage;
        *data.CurrentPlayer = *staged.CurrentPlayer;
        data.AllCategories = std::move(staged.AllCategories);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Save_Nlohmann(benchmark::State& state) { SaveWithNlohmann<nlohmann::json>(state); }
void BM_Save_NlohmannOrdered(benchmark::State& state) { SaveWithNlohmann<nlohmann::ordered_json>(state); }
void BM_Load_Nlohmann(benchmark::State& state) { LoadWithNlohmann<nlohmann::json>(state); }
void BM_Load_NlohmannOrdered(benchmark::State& state) { LoadWithNlohmann<nlohmann::ordered_json>(state); }
BENCHMARK(BM_Save_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_NlohmannOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_NlohmannOrdered)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
