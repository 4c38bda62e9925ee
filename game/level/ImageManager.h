#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}
class DataManager;
class GameController;
class Hint;
class Level;

// The picture's holes and the row of icons that shows which openings are left. Each tap on the
// picture opens the next mask where the finger was: the first CountSmallClick ones are free and
// small, the next CountBigClick ones cost a coin each and are big. Every opening is recorded in
// the level's Points and saved, so a resumed level shows the same holes.
//
// It sits on the picture's cover and takes the cover's taps; the cover switched off takes none.
class ImageManager : public engine::Component, public engine::IPointerClickHandler {
public:
    // Builds a copy of a template under the given parent and returns its root object.
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;

    // The level controller; takes the coin of a paid opening.
    engine::Ref<::GameController> GameController = nullptr;
    // One icon of a free / paid opening; its root carries a Hint and an image.
    Template FreeHintTemplate = nullptr;
    Template PaidHintTemplate = nullptr;
    // Parent of the icons, which appear in creation order.
    engine::Ref<engine::GameObject> HintsContainer = nullptr;
    // The canvas whose pixel grid the picture area is measured on.
    engine::Ref<engine::GameObject> CanvasMainScene = nullptr;
    // False after a tap that opened nothing, true after one that opened a mask.
    bool isValidOperation = false;
    // One round mask; its root carries the mask image (an engine::CircleMask for the cover to see).
    Template MaskTemplate = nullptr;
    // The picture area: its rectangle sets the mask sizes.
    engine::Ref<engine::GameObject> Container = nullptr;
    // The share of the picture area that one small (free) / big (paid) mask covers, as a fraction of 1.
    float SmallAreaSizeProcent = 0.04f;
    float BigAreaSizeProcent = 0.09f;
    int CountSmallClick = 3;
    int CountBigClick = 3;

    std::shared_ptr<Level> CurrentLevel() const { return _currentLevel; }
    // Stores the level; when the masks exist already, shows its saved openings at once.
    void CurrentLevel(std::shared_ptr<Level> level);

    // A tap on the picture: opens the next mask at the tap, charges it when it is a paid one,
    // records and saves it.
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    // Shows the masks recorded in the level's Points.
    void GetStartImageData();
    // One frame after the first: creates the masks, restores the saved openings, creates the icons.
    engine::Routine StartForImageManager();

    // The size of a round mask that covers the share areaSizeProcent of an area areaMain.
    static engine::Vec2 GetImageSize(float areaMain, float areaSizeProcent);
    // Rounds to `digits` decimal places with a tie going to the even digit, as GetImageSize does.
    static double RoundToEven(double value, int digits);

    // The masks (small ones first; mask k opens k-th) and the icons, in the same order.
    const std::vector<engine::Ref<engine::Image>>& GetCircleMasks() const { return _circleMasks; }
    const std::vector<engine::Ref<Hint>>& GetHints() const { return _hintsGO; }

    std::string TypeName() const override { return "ImageManager"; }

protected:
    void Start() override;

    std::vector<engine::Ref<engine::Image>> _circleMasks = {};
    std::shared_ptr<Level> _currentLevel = nullptr;
    engine::Ref<DataManager> _dataManager = nullptr;
    std::vector<engine::Ref<Hint>> _hintsGO = {};

private:
    void CreateMasks();
    void CreateHints();
    // The picture area's width times its height, snapped to whole pixels of the canvas.
    float ContainerArea() const;
    // Opens the next mask for this tap; false when nothing opened.
    bool OpenNextMask(engine::Vec2 worldPoint);
    void SaveUnlessDebug();
    DataManager* Data() const;

    bool _masksCreated = false;
};
