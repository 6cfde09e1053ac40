#include "platform/render/asset_loader.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/render/png_codec.h"

namespace orv {

namespace {

// What the worker hands back: bottom-up RGBA, ready for a Texture2D.
struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct Job {
  uint64_t id = 0;
  std::string path;  // empty: the address resolved to nothing
};

struct Request {
  std::string address;
  uint64_t job = 0;  // 0: served from the cache
  std::shared_ptr<Texture2D> cached;
  uint64_t tick = 0;  // delivery tick when asked
  AssetLoader::ImageHandler done;
};

bool SafeAddress(const std::string& a) {
  if (a.empty() || a.front() == '/' || a.find('\\') != std::string::npos ||
      a.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= a.size()) {
    size_t end = a.find('/', start);
    if (end == std::string::npos) end = a.size();
    std::string part = a.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

Decoded DecodeFile(const std::string& path) {
  Decoded d;
  if (path.empty()) return d;
  PngImage img;
  if (!PngCodec::ReadFile(path, img)) return d;
  d.width = img.width;
  d.height = img.height;
  const size_t row = static_cast<size_t>(img.width) * 4;
  d.rgba.resize(img.rgba.size());
  for (int y = 0; y < img.height; ++y)
    std::memcpy(d.rgba.data() + static_cast<size_t>(y) * row,
                img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * row, row);
  d.ok = true;
  return d;
}

class Loader : public FrameSystem {
 public:
  ~Loader() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  std::vector<std::string> mounts;
  bool deterministic = false;

  void Load(const std::string& address, AssetLoader::ImageHandler done) {
    EnsureStarted();
    Request r;
    r.address = address;
    r.tick = tick_;
    r.done = std::move(done);
    auto hit = cache_.find(address);
    if (hit != cache_.end()) r.cached = hit->second.lock();
    if (!r.cached) {
      auto flying = inFlight_.find(address);
      if (flying != inFlight_.end()) {
        r.job = flying->second;
      } else {
        r.job = ++lastJob_;
        inFlight_[address] = r.job;
        {
          std::lock_guard lock(mutex_);
          queue_.push_back(Job{r.job, AssetLoader::Resolve(address)});
        }
        wake_.notify_one();
      }
    }
    requests_.push_back(std::move(r));
  }

  int pending() const { return static_cast<int>(requests_.size()); }

  void Deliver() {
    ++tick_;
    if (requests_.empty()) return;
    if (deterministic) {
      std::unique_lock lock(mutex_);
      finished_.wait(lock, [&] {
        for (const Request& r : requests_)
          if (r.tick < tick_ && r.job && !ready_.count(r.job) && !textures_.count(r.job))
            return false;
        return true;
      });
    }
    // Take the finished jobs over to the main thread's side.
    {
      std::lock_guard lock(mutex_);
      for (auto& [id, d] : ready_) {
        std::shared_ptr<Texture2D> tex;
        if (d.ok) {
          tex = Texture2D::Create(d.width, d.height);
          tex->SetRawData(std::move(d.rgba));
          tex->SetFilterMode(FilterMode::Trilinear);
        }
        textures_[id] = tex;
      }
      ready_.clear();
    }
    std::vector<Request> due;
    for (auto it = requests_.begin(); it != requests_.end();) {
      bool later = it->tick < tick_;
      bool done = !it->job || textures_.count(it->job);
      if (later && done) {
        due.push_back(std::move(*it));
        it = requests_.erase(it);
      } else {
        ++it;
      }
    }
    for (Request& r : due) {
      if (r.job) {
        r.cached = textures_[r.job];
        if (r.cached) cache_[r.address] = r.cached;
      }
    }
    // Jobs no request waits for any more are done with.
    for (auto it = textures_.begin(); it != textures_.end();) {
      bool wanted = false;
      for (const Request& r : requests_) wanted = wanted || r.job == it->first;
      if (!wanted) {
        for (auto f = inFlight_.begin(); f != inFlight_.end();)
          f = f->second == it->first ? inFlight_.erase(f) : std::next(f);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
    for (Request& r : due)
      if (r.done) r.done(r.cached);
  }

  void PreUpdate() override { Deliver(); }

  // Every object is gone: handlers would reach into dead scenes.
  void OnEngineReset() override {
    requests_.clear();
    std::erase_if(cache_, [](const auto& e) { return e.second.expired(); });
  }

 private:
  void EnsureStarted() {
    if (started_) return;
    started_ = true;
    Engine::AddSystem(this);
    worker_ = std::thread([this] { Work(); });
  }

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      Decoded d = DecodeFile(job.path);
      {
        std::lock_guard lock(mutex_);
        ready_[job.id] = std::move(d);
      }
      finished_.notify_all();
    }
  }

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> queue_;
  std::map<uint64_t, Decoded> ready_;
  bool stop_ = false;

  // Main thread only.
  std::thread worker_;
  bool started_ = false;
  uint64_t lastJob_ = 0;
  uint64_t tick_ = 0;
  std::vector<Request> requests_;
  std::map<uint64_t, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, uint64_t> inFlight_;
  std::map<std::string, std::weak_ptr<Texture2D>> cache_;
};

Loader& TheLoader() {
  static Loader loader;
  return loader;
}

}  // namespace

void AssetLoader::Mount(const std::string& folder) {
  auto& m = TheLoader().mounts;
  if (std::find(m.begin(), m.end(), folder) == m.end()) m.push_back(folder);
}

void AssetLoader::UnmountAll() { TheLoader().mounts.clear(); }

void AssetLoader::LoadImageAsync(const std::string& address, ImageHandler done) {
  TheLoader().Load(address, std::move(done));
}

void AssetLoader::SetDeterministic(bool on) { TheLoader().deterministic = on; }

int AssetLoader::pending() { return TheLoader().pending(); }

void AssetLoader::DeliverCompleted() { TheLoader().Deliver(); }

std::string AssetLoader::Resolve(const std::string& address) {
  if (!SafeAddress(address)) return {};
  for (const std::string& folder : TheLoader().mounts) {
    std::string path = Files::Join(folder, address);
    if (Files::Exists(path)) return path;
  }
  return {};
}

}  // namespace orv
