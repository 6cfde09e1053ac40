// The wire format: one serialise for both directions, little-endian, and
// reads that refuse truncated or malformed input instead of misreading it.
#include <gtest/gtest.h>

#include "platform/net/messages.h"
#include "platform/net/net_stream.h"

namespace orv::net {
namespace {

NetValue::Array EveryKindOfValue() {
  return {NetValue(true),
          NetValue(uint8_t{200}),
          NetValue(int32_t{-123456}),
          NetValue(1.5f),
          NetValue("yol"),
          NetValue(Vector3(1, 2, 3)),
          NetValue(Quaternion(0, 0.7071f, 0, 0.7071f)),
          NetValue(NetValue::Array{NetValue(int32_t{1}), NetValue(false)}),
          NetValue(PlayerRef{4}),
          NetValue(ByteBlob{{0x1F, 0x8B, 0x00}}),
          NetValue()};
}

template <class M>
std::vector<uint8_t> Bytes(const M& m) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(Encode(m, out));
  return out;
}

TEST(Protocol, NumbersAreLittleEndian) {
  std::vector<uint8_t> out;
  Archive a = Archive::Writer(out);
  int32_t i = 0x01020304;
  uint16_t s = 0xA0B0;
  float f = 1.0f;  // 0x3F800000
  a.I32(i);
  a.U16(s);
  a.F32(f);
  EXPECT_EQ(out, (std::vector<uint8_t>{4, 3, 2, 1, 0xB0, 0xA0, 0, 0, 0x80, 0x3F}));
}

TEST(Protocol, MessagesReadBackAsWritten) {
  RpcMsg rpc{1001, "AnswerRPC", RpcTarget::Player, 2, EveryKindOfValue()};
  RpcMsg rpcBack;
  const char* why = nullptr;
  std::vector<uint8_t> bytes = Bytes(rpc);
  ASSERT_TRUE(Decode(bytes.data(), bytes.size(), rpcBack, &why)) << why;
  EXPECT_EQ(rpcBack.viewId, 1001);
  EXPECT_EQ(rpcBack.method, "AnswerRPC");
  EXPECT_EQ(rpcBack.target, RpcTarget::Player);
  EXPECT_EQ(rpcBack.targetActor, 2);
  EXPECT_EQ(rpcBack.args, rpc.args);
  // A target past the known ones is refused rather than read as some target.
  std::vector<uint8_t> unknownTarget = bytes;
  unknownTarget[1 + 4 + 4 + rpc.method.size()] = static_cast<uint8_t>(kLastRpcTarget) + 1;
  EXPECT_FALSE(Decode(unknownTarget.data(), unknownTarget.size(), rpcBack, &why));

  RoomJoinedMsg room;
  room.name = "room1234";
  room.scene = "Multi";
  room.localActor = 3;
  room.masterActor = 1;
  room.maxPlayers = 6;
  room.roomProperties = {{"p", NetValue("*")}};
  room.players = {{1, "ayse", "", {{"cc", NetValue(int32_t{2})}}}, {3, "mert", "u9", {}}};
  room.views = {{1001, 1, "0", Vector3(1, 0, 2), Quaternion::identity(), {NetValue(7.0f)}}};
  bytes = Bytes(room);
  RoomJoinedMsg roomBack;
  ASSERT_TRUE(Decode(bytes.data(), bytes.size(), roomBack, &why)) << why;
  EXPECT_EQ(Bytes(roomBack), bytes);
  EXPECT_EQ(roomBack.players[0].customProperties.at("cc").AsInt(), 2);
  EXPECT_EQ(roomBack.views[0].templateName, "0");
}

TEST(Protocol, EveryTruncationAndTrailingByteIsRefused) {
  RaiseEventMsg ev{9, true, EveryKindOfValue()};
  CreateRoomMsg create;
  create.name = "room";
  create.options.customProperties = {{"p", NetValue("secret")}};
  create.options.lobbyProperties = {"p"};
  for (const std::vector<uint8_t>& full : {Bytes(ev), Bytes(create)}) {
    for (size_t n = 0; n < full.size(); ++n) {
      const char* why = nullptr;
      RaiseEventMsg e;
      CreateRoomMsg c;
      bool ok = full[0] == static_cast<uint8_t>(RaiseEventMsg::kId)
                    ? Decode(full.data(), n, e, &why)
                    : Decode(full.data(), n, c, &why);
      EXPECT_FALSE(ok) << "prefix of " << n << " bytes was accepted";
      EXPECT_NE(why, nullptr);
    }
    std::vector<uint8_t> longer = full;
    longer.push_back(0);
    const char* why = nullptr;
    RaiseEventMsg e;
    CreateRoomMsg c;
    EXPECT_FALSE(full[0] == static_cast<uint8_t>(RaiseEventMsg::kId)
                     ? Decode(longer.data(), longer.size(), e, &why)
                     : Decode(longer.data(), longer.size(), c, &why));
  }
}

TEST(Protocol, HostileValuesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;  // after the id and code/cache bytes
  };
  std::vector<uint8_t> deep;
  deep.insert(deep.end(), {1, 0});                                  // one value in the payload
  for (int i = 0; i < 10; ++i) deep.insert(deep.end(), {8, 1, 0});  // array of one array ...
  deep.push_back(0);
  const Case cases[] = {
      {"unknown value tag", {1, 0, 42}},
      {"bool that is neither 0 nor 1", {1, 0, 1, 7}},
      {"string claiming 4 GB", {1, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"array claiming 65535 items", {0xFF, 0xFF, 0}},
      {"arrays nested too deeply", deep},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(MessageId::RaiseEvent), 9, 0};
    bytes.insert(bytes.end(), c.payload.begin(), c.payload.end());
    RaiseEventMsg m;
    const char* why = nullptr;
    EXPECT_FALSE(Decode(bytes.data(), bytes.size(), m, &why)) << c.name;
  }
}

TEST(Protocol, StreamReadsValuesInTheOrderWritten) {
  NetStream w = NetStream::ForWriting();
  w.SendNext(0.5f);
  w.SendNext(int32_t{-1});
  w.SendNext(Vector3(1, 2, 3));
  w.SendNext(Quaternion(0, 1, 0, 0));
  NetStream r = NetStream::ForReading(w.bytes(), 2);
  EXPECT_EQ(r.ReceiveFloat(), 0.5f);
  EXPECT_EQ(r.ReceiveInt(), -1);
  EXPECT_EQ(r.ReceiveVector3(), Vector3(1, 2, 3));
  EXPECT_EQ(r.ReceiveQuaternion(), Quaternion(0, 1, 0, 0));
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.sender(), 2);

  // Reading another type than was written, or past the end, is noticed.
  NetStream wrong = NetStream::ForReading(w.bytes(), 2);
  EXPECT_EQ(wrong.ReceiveInt(), 0);
  EXPECT_FALSE(wrong.ok());
  NetStream past =
      NetStream::ForReading(std::vector<uint8_t>(w.bytes().begin(), w.bytes().end() - 1), 2);
  past.ReceiveFloat();
  past.ReceiveInt();
  past.ReceiveVector3();
  EXPECT_EQ(past.ReceiveQuaternion(), Quaternion::identity());
  EXPECT_FALSE(past.ok());
}

}  // namespace
}  // namespace orv::net
