#include "platform/render/device_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv {
namespace {

TEST(DeviceServices, LanguageComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* lang;
  } cases[] = {{"tr_TR.UTF-8", "tr"}, {"en-US", "en"}, {"de", "de"}, {"fil_PH", "fil"}, {"C", ""},
               {"POSIX", ""},         {"C.UTF-8", ""}, {"", ""},     {"../../etc", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(DeviceServices::LanguageFromLocale(c.locale), c.lang) << c.locale;
}

TEST(DeviceServices, PreferredLanguageFollowsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  std::string keep = saved ? saved : "";
  setenv("LC_ALL", "tr_TR.UTF-8", 1);
  EXPECT_EQ(DeviceServices::PreferredLanguage(), "tr");
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(DeviceServices, OnlyPlainWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {{"https://example.org/privacy", true},
               {"HTTP://example.org", true},
               {"mailto:destek@example.org", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"https://a.org/ --new-window", false},
               {"https://a.org/\"x", false},
               {"https://a.org/\n", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(DeviceServices::IsOpenableUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace orv
