#pragma once
// The decal editor's screen inside the garage's decal canvas: the main panel
// (views, layer list, add, counter, undo and redo), the category panel with
// the thumbnails, and the edit panel (OK with the price, delete, axis locks,
// mirror toggle, colour picker, duplicate, mirror copy).
namespace orv {

class DecalSystemUI;
class DecalsController;
class DecalTouch;
class GameObject;

DecalSystemUI* BuildDecalEditorScreen(GameObject* decalCanvas, DecalsController* controller,
                                      DecalTouch* touch);

}  // namespace orv
