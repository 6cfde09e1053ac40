#include "platform/radio/http_stream_reader.h"

#include <curl/curl.h>

#include <mutex>
#include <span>

#include "platform/radio/stream_session.h"

namespace orv::radio_detail {

namespace {

constexpr long kConnectTimeoutMs = 8000;
// A station that sends nothing for this long is treated as gone.
constexpr long kStallSeconds = 15;
constexpr const char* kUserAgent = "Orvane-Radio/1.0";

struct Transfer {
  StreamSession* session;
  CURL* curl;
  bool connected = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->session->stopRequested()) return 0;
  if (!t->connected) {
    t->connected = true;
    char* type = nullptr;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_TYPE, &type);
    t->session->SetContentType(type ? type : "");
    t->session->Post({StreamMessage::Kind::Connected, 0, 0, {}});
  }
  t->session->receivedBytes.fetch_add(n);
  if (!t->session->pipe().Write(
          std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), n)))
    return 0;  // aborted: stop or a failed decoder
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->session->stopRequested() ? 1 : 0;
}

void CommonOptions(CURL* curl, const std::string& url, long connectTimeoutMs) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Station addresses come from data; only web streams are followed.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
}

}  // namespace

void HttpStreamReader::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void HttpStreamReader::Run(StreamSession& session) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    session.networkFailed.store(true);
    session.Post({StreamMessage::Kind::Error, 0, 0, "cannot start a network transfer"});
    session.pipe().Close();
    return;
  }
  Transfer t{&session, curl};
  char errorText[CURL_ERROR_SIZE] = {0};
  CommonOptions(curl, session.url(), kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK && !session.stopRequested() && !session.pipe().aborted()) {
    std::string text = errorText[0] ? errorText : curl_easy_strerror(rc);
    session.networkFailed.store(true);
    session.Post({StreamMessage::Kind::Error, 0, 0, std::move(text)});
  }
  curl_easy_cleanup(curl);
  session.pipe().Close();
}

bool HttpStreamReader::CanConnect(const std::string& url, long timeoutMs) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  CommonOptions(curl, url, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return rc == CURLE_OK;
}

}  // namespace orv::radio_detail
