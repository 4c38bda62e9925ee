/*
 * Downloads a category's picture pack and unlocks the category once its pictures are stored.
 * GetImageList asks the server for the list, checks it against the category's levels and hands it
 * to LoadTextureFromServer, which fetches, decodes, re-encodes and writes one picture at a time.
 * The category's ImgCounter is the shared progress mark: it is saved after each stored picture, so
 * an interrupted download resumes there. Both routines suspend during network and picture work,
 * and the set of running categories keeps a second download of the same category from starting
 * meanwhile.
 */
#include "game/categories/PackDownload.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/HttpForm.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/ImageWork.h"
#include "engine/platform/Json.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Text.h"
#include "game/data/BuildSettings.h"
#include "game/data/Category.h"
#include "game/data/ConstantsManager.h"
#include "game/data/PackNumbers.h"

namespace {

// The test is case-sensitive and looks at the scheme alone; an empty address fails it too.
bool IsWebAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

// What a piece of picture work answers on the main thread, for a routine to wait on.
struct Answer {
    // Set last in each callback below, after the results are in place, because the waiting routine
    // resumes on it.
    bool done = false;
    std::string error;
    // Filled by decoding and moved out by encoding, just as bytes is filled by encoding and moved
    // out by writing. The steps therefore have to run in that order.
    std::shared_ptr<engine::Bitmap> bitmap;
    std::vector<uint8_t> bytes;
};

// The picture work is started from plain functions, so that no lambda is made inside a routine's
// body: the compiler in use mishandles lambdas built in a routine around its suspensions.
void StartDecode(std::vector<uint8_t> bytes, const std::shared_ptr<Answer>& answer) {
    // One Answer serves several steps in turn. Without this reset the wait would see the previous
    // step's true and go on with its old result.
    answer->done = false;
    engine::ImageWork::DecodeAsync(std::move(bytes), engine::ImageWork::kMaxSide,
                                   [answer](std::shared_ptr<engine::Bitmap> bitmap, std::string error) {
                                       answer->bitmap = std::move(bitmap);
                                       answer->error = std::move(error);
                                       answer->done = true;
                                   });
}

void StartEncode(const std::shared_ptr<Answer>& answer, int quality) {
    answer->done = false;
    // Takes the bitmap out of the answer, so a second encoding needs a new decoding first.
    engine::ImageWork::EncodeJpegAsync(std::move(answer->bitmap), quality,
                                       [answer](std::vector<uint8_t> bytes, std::string error) {
                                           answer->bytes = std::move(bytes);
                                           answer->error = std::move(error);
                                           answer->done = true;
                                       });
}

void StartWrite(std::filesystem::path file, const std::shared_ptr<Answer>& answer) {
    answer->done = false;
    engine::ImageWork::WriteFileAsync(std::move(file), std::move(answer->bytes), [answer](std::string error) {
        answer->error = std::move(error);
        answer->done = true;
    });
}

// Takes the address of the pointer, not a copy, so that one waiter made before the loop follows
// each new Answer put into the slot. The slot must outlive the waiter; in LoadTextureFromServer
// both are locals of the same routine.
engine::WaitUntil AnswerOf(const std::shared_ptr<Answer>* slot) {
    return engine::WaitUntil([slot] { return *slot && (*slot)->done; });
}

// Folder "animals" and index 3 give "animals_3.jpg". Resuming looks files up by this name, so a
// change would make stored pictures unfindable.
std::string FileName(const std::string& folder, int index) { return folder + "_" + std::to_string(index) + ".jpg"; }

// Removes a category from the runs under way however its routine ends, also when the dialog goes
// with the scene.
struct RunGuard {
    // Shared so that the set still exists when the guard is destroyed, even if the PackDownload
    // that started the run is gone.
    std::shared_ptr<std::set<const Category*>> running;
    // Serves as a key in the set and is not dereferenced, so it may outlive the category itself.
    const Category* category = nullptr;
    ~RunGuard() {
        if (running) running->erase(category);
    }
};

} // namespace

// Leaves `out` untouched on failure; `error` may be null when the reason is not wanted.
bool PackWithParametrs::Parse(std::string_view json, PackWithParametrs& out, std::string* error) {
    rapidjson::Document doc;
    if (!engine::ParseJson(json, doc) || !doc.IsObject()) {
        if (error) *error = "the answer is not a JSON object";
        return false;
    }
    const auto images = doc.FindMember("images");
    if (images == doc.MemberEnd() || !images->value.IsArray()) {
        if (error) *error = "the answer has no list of images";
        return false;
    }
    PackWithParametrs pack;
    // A malformed entry is kept with its default fields and not dropped, so entry i stays picture
    // i. Its empty url is then counted by GetImageList, which refuses the list.
    for (const auto& entry : images->value.GetArray()) {
        ResponseInfo info;
        if (entry.IsObject()) {
            if (auto id = entry.FindMember("id"); id != entry.MemberEnd() && id->value.IsInt()) info.id = id->value.GetInt();
            if (auto text = entry.FindMember("text"); text != entry.MemberEnd() && text->value.IsString())
                info.text = engine::Utf8To16({text->value.GetString(), text->value.GetStringLength()});
            if (auto url = entry.FindMember("url"); url != entry.MemberEnd() && url->value.IsString())
                info.url.assign(url->value.GetString(), url->value.GetStringLength());
        }
        pack.images.push_back(std::move(info));
    }
    out = std::move(pack);
    return true;
}

void PackDownload::ShowProgress(const Category& category, size_t entries) {
    // With 3 of 8 pictures the share is 0.375, and 37.5 is rounded to "38%". An empty list counts
    // as complete, which also avoids dividing by zero.
    const float share = entries > 0 ? static_cast<float>(category.ImgCounter) / static_cast<float>(entries) : 1.f;
    if (engine::Bar* bar = site.Scrollbar.get()) bar->SetSize(share);
    if (engine::Text* text = site.LoadingText.get())
        text->SetText(engine::Utf8To16(std::to_string(std::lround(share * 100.f)) + "%"));
}

void PackDownload::ShowOverlay(bool shown) {
    if (engine::GameObject* overlay = site.InterceptorForLoadPack.get()) overlay->SetActive(shown);
}

// Logs and reports, but neither ends the routine nor lowers the overlay; the callers do that
// themselves.
void PackDownload::Fail(const std::string& line) {
    engine::Log::Error(line);
    if (site.showFailure) site.showFailure();
}

// The parameters are taken by value because the routine goes on after its caller has returned,
// when references to the caller's arguments could dangle.
engine::Routine PackDownload::GetImageList(std::u16string category, std::u16string currentLanguage,
                                           std::shared_ptr<Category> typeCategory) {
    if (!typeCategory) co_return;
    // An unset callback counts as offline. This exit is logged without calling showFailure.
    if (!site.isConnected || !site.isConnected()) {
        engine::Log::Info("GetImageList method false");
        co_return;
    }
    const std::string folder = engine::Utf16To8(category);
    // The folder name comes from the saved state: a tampered one must not write outside the data folder.
    if (!engine::DataFolder::IsPlainName(folder)) {
        Fail("The pack folder name \"" + folder + "\" is not a plain name; nothing is downloaded");
        co_return;
    }
    // Must come before the insert below; after it the category would find itself in the set.
    if (IsRunning(typeCategory.get())) {
        engine::Log::Info("The pack of " + folder + " is already downloading");
        co_return;
    }
    engine::Log::Info("Downloading the picture pack " + folder + " (" + engine::Utf16To8(currentLanguage) + ")");
    _running->insert(typeCategory.get());
    // Lives in the routine's frame until the awaited picture download has finished too, so the
    // category stays marked for the whole run.
    const RunGuard guard{_running, typeCategory.get()};
    // From the list request on, so nothing can be tapped while the download gets going.
    ShowOverlay(true);

    engine::HttpForm form;
    // A folder without a number still sends the request, with neither field in the form.
    if (const auto id = PackNumbers::IdOf(folder)) {
        form.AddField("id", std::to_string(*id));
        form.AddField("language", engine::Utf16To8(currentLanguage));
    }
    // A filled-in URLGetImgList takes precedence over the address from the build settings.
    const std::string address = URLGetImgList.empty() ? BuildSettings::PackListUrl() : URLGetImgList;
    engine::HttpRequest request = engine::HttpRequest::Post(address, form, {.maxBodyBytes = kListBodyCap});
    co_await request;
    if (request.isNetworkError() || request.isHttpError()) {
        // Paid and locked: the next confirmation asks again without taking coins.
        Fail("Error " + request.error());
        ShowOverlay(false);
        co_return;
    }
    const std::string body(request.text());
    engine::Log::Info("response " + body);
    PackWithParametrs pack;
    std::string why;
    if (!PackWithParametrs::Parse(body, pack, &why)) {
        Fail("The pack list of " + folder + " cannot be read: " + why);
        ShowOverlay(false);
        co_return;
    }
    // For 10 levels, 12 entries with 12 addresses pass, while 9 entries fail for being too few and
    // 12 entries with 11 addresses fail for the gap.
    size_t withAddress = 0;
    for (const auto& entry : pack.images)
        if (!entry.url.empty()) ++withAddress;
    // Every level needs its picture: no category opens with a level that has none.
    if (pack.images.size() < typeCategory->Levels.size() || withAddress < pack.images.size()) {
        Fail("The pack list of " + folder + " has " + std::to_string(withAddress) + " pictures with an address of " +
             std::to_string(pack.images.size()) + " entries for " + std::to_string(typeCategory->Levels.size()) +
             " levels; the category stays locked");
        ShowOverlay(false);
        co_return;
    }
    savePath = (engine::DataFolder::Path() / folder).string();
    engine::Log::Info("Path " + savePath);
    std::string folderError;
    // Created before the first picture is fetched, so a storage problem shows up before the
    // pictures are downloaded.
    if (!engine::DataFolder::CreateFolder(folder, &folderError)) {
        Fail("Error WriteAllBytes: " + folderError);
        ShowOverlay(false);
        co_return;
    }
    // Awaited, not just started, so that the guard above is released after the last picture.
    // Moving typeCategory is harmless to it, as it holds its own plain pointer.
    co_await LoadTextureFromServer(std::move(pack.images), std::move(category), std::move(typeCategory));
}

engine::Routine PackDownload::LoadTextureFromServer(std::vector<ResponseInfo> images, std::u16string category,
                                                    std::shared_ptr<Category> categoryImgCounter) {
    if (!categoryImgCounter) co_return;
    // The reference stays valid across the suspensions because the shared_ptr parameter lives in
    // the routine's frame.
    Category& record = *categoryImgCounter;
    const std::string folder = engine::Utf16To8(category);
    bool stop = false;
    ShowOverlay(true);

    const size_t entries = images.size();
    // With 12 entries and a counter of 5 there are 7 turns; a counter of -1 is treated as 0 and
    // gives 12. When nothing is missing the loop is skipped and the category opens straight away.
    const int missing = static_cast<int>(entries) - std::max(record.ImgCounter, 0);
    // Every local that lives across a suspension is declared here, once: the compiler mishandles
    // same-named locals of inner scopes in a routine's frame.
    std::shared_ptr<Answer> answer;
    std::optional<std::vector<uint8_t>> existing;
    // A placeholder that is replaced before it is awaited, declared here for the reason given
    // above.
    engine::HttpRequest request = engine::HttpRequest::Get({}, {});
    std::filesystem::path file;
    std::string url;
    std::string failure;
    int index = 0;
    bool written = false;
    const engine::WaitUntil answered = AnswerOf(&answer);
    for (int turn = 0; turn < missing; ++turn) {
        // Read from the counter, not from `turn`, so a picture that failed is tried again on the
        // next turn and is not skipped.
        index = std::max(record.ImgCounter, 0);
        if (static_cast<size_t>(index) >= entries) break;
        file = engine::DataFolder::Path() / folder / FileName(folder, index);
        written = false;
        failure.clear();
        // A fresh Answer for each picture keeps an earlier picture's error or bitmap out of this
        // one.
        answer = std::make_shared<Answer>();

        // A picture already on the device counts when it decodes; a damaged one is fetched again.
        existing = engine::FileIo::ReadBytesInFolder(engine::DataFolder::Path(), folder + "/" + FileName(folder, index));
        if (existing) {
            StartDecode(std::move(*existing), answer);
            co_await answered;
            // Decoding is just the check here: a good file stays as it is, and `written` makes the
            // steps below pass it over.
            written = answer->error.empty();
        }

        // Asked after the look at the device, so stored pictures are counted even if the network
        // has gone in the meantime.
        if (!written && (!site.isConnected || !site.isConnected())) failure = "Error WriteAllBytes";
        if (!written && failure.empty()) {
            record.CurrentProgressDownload = static_cast<float>(record.ImgCounter);
            engine::Log::Info("categoryImgCounter.ImgCounter " + std::to_string(record.ImgCounter));
            ShowProgress(record, entries);
            url = images[static_cast<size_t>(index)].url;
            if (!IsWebAddress(url)) failure = "Error WriteAllBytes: the picture address is not a web address";
        }
        if (!written && failure.empty()) {
            request = engine::HttpRequest::Get(url, {.maxBodyBytes = kPictureBodyCap});
            co_await request;
            if (request.isNetworkError() || request.isHttpError()) {
                engine::Log::Error("request.errorrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr " + request.error());
                failure = "Error WriteAllBytes";
            }
        }
        if (!written && failure.empty()) {
            // The downloaded bytes are not stored as they came. They have to decode first and are
            // then encoded as JPEG, so a broken answer does not end up in a picture file.
            StartDecode(request.body(), answer);
            co_await answered;
            if (!answer->error.empty()) failure = "Error WriteAllBytes: " + answer->error;
        }
        if (!written && failure.empty()) {
            StartEncode(answer, kJpegQuality);
            co_await answered;
            if (!answer->error.empty()) failure = "Error WriteAllBytes: " + answer->error;
        }
        if (!written && failure.empty()) {
            StartWrite(file, answer);
            co_await answered;
            if (!answer->error.empty()) failure = "Error WriteAllBytes: " + answer->error;
            // Becomes true after the write has reported no error, so the counter below does not
            // move past a picture that is not on the device.
            written = failure.empty();
        }
        if (written) {
            // After picture 0 the counter is 1, the index of the next one. Saving on each turn
            // means an interruption costs at most the picture in progress.
            record.ImgCounter = index + 1;
            if (site.save) site.save();
        } else {
            // Stays set for the rest of the run, so the category is not opened even if later turns
            // succeed. The saved counter lets the next run continue from there.
            stop = true;
            Fail(failure);
        }
    }

    ShowProgress(record, entries);
    if (!stop) {
        // The callback runs while the category still has its old state; OPENED is set after it
        // returns.
        if (site.opened) site.opened(categoryImgCounter);
        record.CategoryState = ConstantsManager::StateOfCategories::OPENED;
        // At once: a scene change before the next save point would lose the unlock.
        if (site.save) site.save();
    }
    ShowOverlay(false);
}
