/*
 * Opens round masks over a picture, one per tap, and records each opening in the level's Points.
 * The length of Points is the only progress counter: with n points recorded, mask n is the next to
 * open and icons 0 to n-1 are off. Start waits a frame, then builds the masks, puts the saved
 * openings on them and builds the icons. A tap goes through OpenNextMask, which picks, charges,
 * places and records the mask, and then through SaveUnlessDebug. The level may arrive before or
 * after the masks; whichever comes second triggers the restore.
 */
#include "game/level/ImageManager.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundSettings.h"
#include "game/data/DataManager.h"
#include "game/data/Level.h"
#include "game/data/Point.h"
#include "game/level/GameController.h"
#include "game/level/Hint.h"
#include "game/shell/RequireWired.h"

namespace {
constexpr const char* kMaskContainerTag = "ContainerMask";
}

void ImageManager::CurrentLevel(std::shared_ptr<Level> level) {
    _currentLevel = std::move(level);
    // Before the masks exist the level is only stored, and StartForImageManager shows its openings
    // later.
    if (_currentLevel && _masksCreated) GetStartImageData();
}

void ImageManager::Start() {
    RequireWired(*this, {{"GameController", bool(GameController)},
                         {"Container", bool(Container)},
                         {"HintsContainer", bool(HintsContainer)},
                         {"MaskTemplate", bool(MaskTemplate)},
                         {"FreeHintTemplate", bool(FreeHintTemplate)},
                         {"PaidHintTemplate", bool(PaidHintTemplate)}});
    _dataManager = DataManager::I();
    StartCoroutine(StartForImageManager());
}

engine::Routine ImageManager::StartForImageManager() {
    co_await engine::NextFrame();
    // Masks must come first: GetStartImageData puts saved points on them and, finding none, would
    // log an error and show nothing.
    CreateMasks();
    GetStartImageData();
    CreateHints();
}

// Scales, takes the floor and looks at the remainder. With 2 digits, 0.125 becomes 12.5, whose
// floor 12 is even, so the result is 0.12; 0.375 becomes 37.5, whose floor 37 is odd, so the
// result is 0.38. NaN fails the range test and comes back unchanged.
double ImageManager::RoundToEven(double value, int digits) {
    // Beyond this every double is a whole number already; scaling could only overflow.
    if (!(std::fabs(value) < 1e16) || digits < 0 || digits > 15) return value;
    const double power10 = std::pow(10.0, digits);
    const double scaled = value * power10;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // This also holds below zero: -12.5 has floor -13 and fraction 0.5, fmod gives -1, which is
    // not 0, and the result is the even -12.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole / power10;
}

// Solves area = pi * r * r for r, rounds r to two decimals and returns the diameter for both
// sides. An area of 10000 with a share of 0.04 gives 400, r = 11.28 and a size of 22.56.
engine::Vec2 ImageManager::GetImageSize(float areaMain, float areaSizeProcent) {
    const float area = areaMain * areaSizeProcent;
    const double x = static_cast<double>(area) / std::numbers::pi;
    // A negative area makes sqrt return NaN, which passes through RoundToEven and is turned into
    // size 0 by the isfinite test below.
    const float r = static_cast<float>(RoundToEven(std::sqrt(x), 2));
    const float d = r + r;
    // A negative share or area has no circle; a mask of size 0 opens nothing.
    if (!std::isfinite(d) || d < 0.f) return {0.f, 0.f};
    return {d, d};
}

float ImageManager::ContainerArea() const {
    const engine::GameObject* container = Container.get();
    if (!container) return 0.f;
    const engine::Transform* t = container->transform();
    const engine::Vec2 size = t->size();
    // CanvasMainScene only switches the snapping on; the pixel scale itself comes from the camera
    // and the window size.
    if (!CanvasMainScene) return size.x * size.y;
    // Snap the rectangle's corners to window pixels and measure it back in its own units.
    const engine::Vec2 window = engine::Camera::CurrentWindowSize();
    const engine::Vec2 min = t->RectMin();
    const engine::Vec2 a = engine::Camera::WorldToScreen(window, t->TransformPoint(min));
    const engine::Vec2 b = engine::Camera::WorldToScreen(window, t->TransformPoint(min + size));
    const engine::Vec2 scale = t->lossyScale();
    const float pixelsPerUnitX = engine::Camera::CanvasScale(window) * std::fabs(scale.x);
    const float pixelsPerUnitY = engine::Camera::CanvasScale(window) * std::fabs(scale.y);
    // Written as a negated test so that NaN is caught as well as zero; both values are divisors
    // below.
    if (!(pixelsPerUnitX > 0.f) || !(pixelsPerUnitY > 0.f)) return size.x * size.y;
    // At 1.5 pixels per unit, corners at x = 10.2 and 160.8 round to 10 and 161, so the width is
    // 151 / 1.5 = 100.67 instead of 100.4. The outer fabs keeps the width positive when the
    // corners come out in reverse order.
    const float width = std::fabs(std::round(b.x) - std::round(a.x)) / pixelsPerUnitX;
    const float height = std::fabs(std::round(b.y) - std::round(a.y)) / pixelsPerUnitY;
    return width * height;
}

void ImageManager::CreateMasks() {
    _circleMasks.clear();
    // Set before the early returns, so a level handed over later still reaches GetStartImageData
    // even when few or no masks could be made.
    _masksCreated = true;
    const float area = ContainerArea();
    const int total = CountSmallClick + CountBigClick;
    if (total <= 0) return;
    engine::GameObject* holder = engine::GameObject::FindWithTag(kMaskContainerTag);
    if (!holder || !MaskTemplate) {
        engine::Log::Error(std::string("The picture has no ") + (holder ? "mask template" : "object tagged \"ContainerMask\"") +
                           "; taps on it open nothing");
        return;
    }
    engine::Engine& engine = engine::Engine::Require();
    for (int i = 0; i < total; ++i) {
        engine::GameObject* made = engine.Instantiate(MaskTemplate, holder->transform());
        engine::Image* mask = made ? made->GetComponent<engine::Image>() : nullptr;
        if (!mask) {
            // Stopping at the first failure keeps the list free of gaps. The masks made so far
            // stay usable, since OpenNextMask stops at the end of the list.
            engine::Log::Error("The mask template made no image; the picture has " + std::to_string(i) + " masks");
            if (made) engine::Object::Destroy(made);
            return;
        }
        // Hidden until GetStartImageData or OpenNextMask puts it in place and enables it.
        mask->SetEnabled(false);
        made->transform()->SetSize(GetImageSize(area, i < CountSmallClick ? SmallAreaSizeProcent : BigAreaSizeProcent));
        _circleMasks.emplace_back(mask);
    }
}

// Point i goes to mask i, the same pairing OpenNextMask uses when it records. A null point is
// skipped but still uses up its mask, so the later ones keep their numbers.
void ImageManager::GetStartImageData() {
    if (!_currentLevel) return;
    const auto& points = _currentLevel->Points;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i >= _circleMasks.size()) {
            // A save from a picture with more masks than this one: show what fits.
            engine::Log::Error("The level has " + std::to_string(points.size()) + " openings but the picture has " +
                               std::to_string(_circleMasks.size()) + " masks; the rest are not shown");
            return;
        }
        const auto& point = points[i];
        engine::Image* mask = _circleMasks[i].get();
        if (!point || !mask) continue;
        mask->transform()->SetPosition({point->pointX, point->pointY, point->pointZ});
        // The saved size replaces the one from CreateMasks, so a hole keeps its size even if the
        // picture area measures differently now.
        mask->transform()->SetSize({point->size, point->size});
        mask->SetEnabled(true);
    }
}

void ImageManager::CreateHints() {
    _hintsGO.clear();
    engine::GameObject* container = HintsContainer.get();
    if (!container) {
        if (CountSmallClick + CountBigClick > 0) engine::Log::Error("The picture has no icon row; no icons are shown");
        return;
    }
    // Icons numbered from this value on are lit. With 2 recorded openings and 3 + 3 icons, icons 0
    // and 1 are off and 2 to 5 are on; without a level all are off.
    const size_t opened = _currentLevel ? _currentLevel->Points.size() : 0;
    engine::Engine& engine = engine::Engine::Require();
    auto add = [&](const Template& icon, int index) {
        engine::GameObject* made = icon ? engine.Instantiate(icon, container->transform()) : nullptr;
        Hint* hint = made ? made->GetComponent<Hint>() : nullptr;
        if (hint) hint->IsOn(_currentLevel && static_cast<size_t>(index) >= opened);
        // Kept even when missing, so that icon k stays the icon of mask k.
        _hintsGO.emplace_back(hint);
    };
    for (int i = 0; i < CountSmallClick; ++i) add(FreeHintTemplate, i);
    // Paid icons continue the numbering after the free ones, matching the order of the masks.
    for (int i = 0; i < CountBigClick; ++i) add(PaidHintTemplate, i + CountSmallClick);
}

void ImageManager::OnPointerClick(const engine::PointerEventData& eventData) {
    isValidOperation = OpenNextMask(eventData.worldPosition);
    // Runs after a refused tap too; the result of the tap is kept only in isValidOperation.
    SaveUnlessDebug();
}

// Every reason to refuse is tested before anything changes, with the coin last. Once the coin is
// taken, the rest runs through to the recorded point, so a charged tap has its opening.
bool ImageManager::OpenNextMask(engine::Vec2 worldPoint) {
    if (!_currentLevel) return false;
    auto& points = _currentLevel->Points;
    const size_t n = points.size();
    if (n >= _circleMasks.size()) return false;
    engine::Image* mask = _circleMasks[n].get();
    // Checked before the coin is taken: a mask that is gone cannot be paid for.
    if (!mask) return false;

    // Compared as signed numbers, so that a negative CountSmallClick is not converted to a huge
    // unsigned one. With 3 free openings, n = 0 to 2 are free and n = 3 is the first paid one.
    const bool free = static_cast<long long>(n) < CountSmallClick;
    if (!free) {
        ::GameController* controller = GameController.get();
        if (!controller) {
            engine::Log::Error("A paid opening of the picture has no level controller to take the coin");
            return false;
        }
        if (!controller->BigClickOnImage()) return false;
    }

    engine::Transform* t = mask->transform();
    t->SetPosition({worldPoint.x, worldPoint.y, 0.f});
    // The tap gives a world position, but the mask has to lie in its parent's plane, so the local
    // z is cleared after the world position is set.
    engine::Vec3 local = t->localPosition();
    local.z = 0.f;
    t->SetLocalPosition(local);
    mask->SetEnabled(true);
    SoundSettings::PlayAudio(free ? u"open_picture_free" : u"open_picture_coins");

    // Read back after the z correction, so the recorded point is where the mask really stands and
    // a restore puts it there again.
    const engine::Vec3 at = t->position();
    points.push_back(std::make_shared<Point>(at.x, at.y, at.z, t->size().x));
    const size_t icon = points.size() - 1;
    if (icon < _hintsGO.size())
        if (Hint* hint = _hintsGO[icon].get()) hint->IsOn(false);
    return true;
}

// Falls back to DataManager::I() when the stored reference is empty, as it is before Start has
// run.
DataManager* ImageManager::Data() const {
    if (DataManager* data = _dataManager.get()) return data;
    return DataManager::I();
}

void ImageManager::SaveUnlessDebug() {
    DataManager* data = Data();
    if (!data || !data->GameData) return;
    const auto& player = data->GameData->CurrentPlayer;
    // Only a player in debug mode prevents the save; a missing player does not.
    if (player && player->Debug_Mode) return;
    data->SaveGameState();
}
