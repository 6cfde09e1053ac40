#pragma once
// The emojis of the online scene as content: each one a face drawn into a
// texture, shown as its picture in the emoji panel and as a camera-facing
// card above a car.
namespace orv {

class GameObject;

// Makes the emoji list ("P_EmojiDB") load these on first use.
void RegisterEmojiContent();

// The emoji button and its panel of pictures on a canvas of the online scene.
void BuildEmojiPanel(GameObject* canvasRoot);

// What a networked car needs to move with its owner and show its lights,
// horn and emojis; the name tag (when there is one) faces the camera.
void DressRoomCar(GameObject* car, GameObject* nameTag);

}  // namespace orv
