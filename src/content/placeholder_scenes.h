#pragma once
// Scenes whose content is still to come: a title and a way back to the menu.
namespace orv {

void RegisterPlaceholderScenes();

}  // namespace orv
