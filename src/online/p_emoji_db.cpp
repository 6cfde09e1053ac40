#include "online/p_emoji_db.h"

#include <optional>

namespace orv {

namespace {
std::function<P_EmojiDB()>& Loader() {
  static std::function<P_EmojiDB()> loader;
  return loader;
}
std::optional<P_EmojiDB>& Loaded() {
  static std::optional<P_EmojiDB> db;
  return db;
}
}  // namespace

void P_EmojiDB::SetLoader(std::function<P_EmojiDB()> loader) {
  Loader() = std::move(loader);
  Loaded().reset();
}

const P_EmojiDB& P_EmojiDB::Get() {
  if (!Loaded()) Loaded() = Loader() ? Loader()() : P_EmojiDB{};
  return *Loaded();
}

const P_EmojiItem* P_EmojiDB::Find(int index) {
  const auto& all = Get().emojiItemsAll;
  if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
  return &all[static_cast<size_t>(index)];
}

}  // namespace orv
