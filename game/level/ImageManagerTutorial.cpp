/*
 * Reports a picture tap to the tutorial, if one is set, before ImageManager handles it, whether or
 * not a mask then opens.
 */
#include "game/level/ImageManagerTutorial.h"

#include "game/tutorial/TutorialController.h"

void ImageManagerTutorial::OnPointerClick(const engine::PointerEventData& eventData) {
    if (::TutorialController* tutorial = TutorialController.get()) tutorial->ClickOnImage();
    ImageManager::OnPointerClick(eventData);
}
