#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Bar;
class GameObject;
class Text;
}
class Category;

// One entry of the pack list the server answers: only the address is used.
struct ResponseInfo {
    int id = 0;
    std::u16string text;
    std::string url;
};

// The server's answer to the pack-list request.
struct PackWithParametrs {
    std::vector<ResponseInfo> images;

    // False (and *error) for a text that is not a pack list.
    static bool Parse(std::string_view json, PackWithParametrs& out, std::string* error);
};

// The download of a paid category's picture pack: the list request, then the pictures one after
// another, each decoded, encoded as JPEG and written off the main thread and saved at once, so a
// stopped run loses at most the picture in flight and the next run goes on from there. The
// offer dialog owns it and runs its routines; what it shows and calls out goes through Site.
class PackDownload {
public:
    static constexpr const char* LIST_PATH = "/lumivex/pack/get-image-list";
    static constexpr size_t kListBodyCap = 1024 * 1024;
    static constexpr size_t kPictureBodyCap = 16 * 1024 * 1024;
    static constexpr int kJpegQuality = 90;

    struct Site {
        engine::Ref<engine::Bar> Scrollbar = nullptr;
        engine::Ref<engine::Text> LoadingText = nullptr;
        engine::Ref<engine::GameObject> InterceptorForLoadPack = nullptr;
        std::function<bool()> isConnected = nullptr;
        // The no-connection pop-up over the fade panel.
        std::function<void()> showFailure = nullptr;
        // Moves the category's tile from the locked list to the opened one.
        std::function<void(const std::shared_ptr<Category>&)> opened = nullptr;
        std::function<void()> save = nullptr;
    };

    Site site = {};
    // The list request's address; the build's pack server by default.
    std::string URLGetImgList = {};
    std::string savePath = {};

    engine::Routine GetImageList(std::u16string category, std::u16string currentLanguage,
                                 std::shared_ptr<Category> typeCategory);
    engine::Routine LoadTextureFromServer(std::vector<ResponseInfo> images, std::u16string category,
                                          std::shared_ptr<Category> categoryImgCounter);

    // Whether a run for this category is under way (a second confirmation meanwhile starts none).
    bool IsRunning(const Category* category) const { return _running->count(category) != 0; }

private:
    void ShowProgress(const Category& category, size_t entries);
    void ShowOverlay(bool shown);
    void Fail(const std::string& line);

    // Shared with each run's guard, which may outlive this object when the scene goes.
    std::shared_ptr<std::set<const Category*>> _running = std::make_shared<std::set<const Category*>>();
};
