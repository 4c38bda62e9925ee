#pragma once
#include <string>
#include <string_view>

class GameData;

// The saved game in the stored settings: the text under "GameData", a last good copy beside it, and the
// damaged texts kept aside. The settings store checks each stored value against its checksum; this
// decides what to load when the saved text is damaged or cannot be read.
class SavedGame {
public:
    static constexpr const char* GOOD_COPY_KEY = "GameData.good";
    // Damaged or unreadable texts are kept under this key, then ".2", ".3", ...; none is overwritten.
    static constexpr const char* UNREADABLE_KEY = "GameData.unreadable";
    static constexpr int MAX_KEPT = 32;

    enum class Outcome {
        // Nothing saved yet: the state stays as it is.
        NoSave,
        Loaded,
        // The saved text was damaged or unreadable; the last good copy was loaded.
        LoadedGoodCopy,
        // Neither could be read: the state stays as it is.
        Unreadable,
    };

    // Reads the saved text into data. A text whose checksum fails, that is too large or that does not
    // read is kept aside and the last good copy is loaded in its place; a text that reads refreshes the
    // good copy. One error line says which text was used. A text saved before checksums loads as before.
    static Outcome Load(GameData& data);

private:
    static std::string Keep(std::string_view from, const std::string& text, bool move);
    static bool LoadGoodCopy(GameData& data, std::string& error);
};
