#pragma once

namespace engine {
class Transform;
}
class SaveNotice;

// The notice that progress is not being saved, across the top of the screen below the top bar, drawn
// over what was built before it. Hidden while saves go through.
//   SaveNotice          SaveNotice
//     Panel             dark rounded card
//       Title, Message  captions localised by key (the message follows the cause)
//       CloseButton     closes the notice for this cause
SaveNotice* BuildSaveNotice(engine::Transform* canvas);
