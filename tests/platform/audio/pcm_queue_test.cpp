#include "platform/audio/pcm_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orv {
namespace {

TEST(PcmQueue, RefusesBlocksThatDoNotFitAndWrapsAround) {
  PcmQueue q(2, 4);
  EXPECT_TRUE(q.Push(std::vector<int16_t>{1, 2, 3, 4, 5, 6}));  // 3 frames
  EXPECT_FALSE(q.Push(std::vector<int16_t>{7, 8, 9, 10})) << "2 frames into 1 free";
  std::vector<int16_t> out(4);
  EXPECT_EQ(q.Pop(out), 2u);
  EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_TRUE(q.Push(std::vector<int16_t>{7, 8, 9, 10, 11, 12}));  // wraps the ring
  std::vector<int16_t> all(16);
  EXPECT_EQ(q.Pop(all), 4u);
  EXPECT_EQ(std::vector<int16_t>(all.begin(), all.begin() + 8),
            (std::vector<int16_t>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(q.Pop(all), 0u);
}

TEST(PcmQueue, AProducerThreadLosesAndReordersNothing) {
  auto q = std::make_shared<PcmQueue>(1, 1000);
  constexpr int kTotal = 200000;
  std::thread producer([q] {
    std::vector<int16_t> block(300);
    int next = 0;
    while (next < kTotal) {
      int n = std::min<int>(300, kTotal - next);
      for (int i = 0; i < n; ++i) block[static_cast<size_t>(i)] = static_cast<int16_t>(next + i);
      if (q->Push(std::span<const int16_t>(block.data(), static_cast<size_t>(n)))) {
        next += n;
      } else {
        std::this_thread::yield();
      }
    }
    q->MarkEnd();
  });
  std::vector<int16_t> out(257);
  int expected = 0;
  bool inOrder = true;
  while (!(q->ended() && q->queuedFrames() == 0)) {
    size_t n = q->Pop(out);
    for (size_t i = 0; i < n; ++i) {
      inOrder = inOrder && out[i] == static_cast<int16_t>(expected);
      ++expected;
    }
    if (n == 0) std::this_thread::yield();
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, kTotal);
}

}  // namespace
}  // namespace orv
