#pragma once
// The save-game store: one record per identifier, as JSON text in the file
// "{folder}/{id}", encoded (see SaveRecordCodec) while encoding is on.
//
// Writes are crash-safe: the new record goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old one, and the previous
// good record is kept as "{id}.bak". A record that cannot be read is never
// silently replaced: the backup is used when it is good, and the unreadable
// file is moved to "{id}.unreadable-<UTC time>" with an error line in the log.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class SaveGameStore {
 public:
  // folder: the persistent data folder; created on the first save if missing.
  explicit SaveGameStore(std::string folder);

  // Applies to every later Save and Load. Encoding starts off.
  void SetEncoding(bool encode, std::string password);

  // True when a record was saved under id (its file or its backup is present).
  bool Exists(std::string_view id) const;

  // Says whether a candidate text is usable; on false, why holds the reason.
  using TextCheck = std::function<bool(const std::string& text, std::string& why)>;

  // The stored JSON text, from the record or else from its backup; nullopt
  // when there is nothing readable. Texts that fail to decode, are not JSON
  // or fail check count as unreadable and are set aside as described above.
  std::optional<std::string> LoadText(std::string_view id, const TextCheck& check = {});

  // Stores json under id. False (with a log line) when it could not be written;
  // the record on disk is then unchanged.
  bool SaveText(std::string_view id, std::string_view json);

  // The stored record read over a copy of defaultValue (members missing from
  // the record keep their default when T's from_json leaves them alone), or
  // defaultValue itself when nothing readable is stored.
  template <class T>
  T Load(std::string_view id, T defaultValue) {
    std::optional<T> loaded;
    LoadText(id, [&](const std::string& text, std::string& why) {
      try {
        T value = defaultValue;
        nlohmann::json::parse(text).get_to(value);
        loaded = std::move(value);
        return true;
      } catch (const nlohmann::json::exception& e) {
        why = std::string("record does not fit its type: ") + e.what();
        return false;
      }
    });
    return loaded ? std::move(*loaded) : std::move(defaultValue);
  }

  template <class T>
  bool Save(std::string_view id, const T& value) {
    std::string text;
    try {
      text = nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception& e) {
      return RefuseUnserialisable(id, e.what());
    }
    return SaveText(id, text);
  }

  const std::string& Folder() const { return folder_; }
  std::string PathOf(std::string_view id) const;

 private:
  std::optional<std::string> Decode(const std::string& stored, std::string& why) const;
  std::optional<std::string> Encode(std::string_view json, std::string& why) const;
  static bool RefuseUnserialisable(std::string_view id, std::string_view why);
  void SetAside(const std::string& path, std::string_view id, std::string_view why) const;

  std::string folder_;
  bool encode_ = false;
  std::string password_;
};

}  // namespace orv
