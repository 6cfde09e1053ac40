#pragma once
// The emojis a player can pop above their car: the object shown above the
// car and its picture in the panel. An emoji's number on the wire is its
// place in this list.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/templates.h"

namespace orv {

class Sprite;

struct P_EmojiItem {
  Template emoji;                  // shown above the car
  std::shared_ptr<Sprite> sprite;  // its picture in the panel
};

class P_EmojiDB {
 public:
  std::vector<P_EmojiItem> emojiItemsAll;

  // The list, made by the loader the content registered, on first use.
  static const P_EmojiDB& Get();
  static void SetLoader(std::function<P_EmojiDB()> loader);
  // Null for a number outside the list.
  static const P_EmojiItem* Find(int index);
};

}  // namespace orv
