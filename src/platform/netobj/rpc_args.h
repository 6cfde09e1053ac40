#pragma once
// Typed reading of remote-call arguments. A call whose arguments do not have
// exactly the types of the method's parameters runs nothing: a peer can send
// anything, and a method must never see a value of the wrong type.
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/net/net_value.h"

namespace orv {

// What the receiver of a call or event knows about it beyond its arguments.
struct RpcInfo {
  int32_t sender = 0;  // actor number stamped by the server; never from the payload
  int32_t viewId = 0;
};

namespace rpc_detail {

template <class A>
struct ArgOf;  // one specialisation per type a remote method may take

template <class A, net::ValueType kType>
struct PlainArg {
  static bool Read(const net::NetValue& v, A& out) {
    if (v.type() != kType) return false;
    out = std::get<A>(v.storage());
    return true;
  }
};

template <>
struct ArgOf<bool> : PlainArg<bool, net::ValueType::Bool> {};
template <>
struct ArgOf<uint8_t> : PlainArg<uint8_t, net::ValueType::Byte> {};
template <>
struct ArgOf<int32_t> : PlainArg<int32_t, net::ValueType::Int> {};
template <>
struct ArgOf<float> : PlainArg<float, net::ValueType::Float> {};
template <>
struct ArgOf<std::string> : PlainArg<std::string, net::ValueType::String> {};
template <>
struct ArgOf<Vector3> : PlainArg<Vector3, net::ValueType::Vector3> {};
template <>
struct ArgOf<Quaternion> : PlainArg<Quaternion, net::ValueType::Quaternion> {};
template <>
struct ArgOf<net::PlayerRef> : PlainArg<net::PlayerRef, net::ValueType::Player> {};
template <>
struct ArgOf<net::ByteBlob> : PlainArg<net::ByteBlob, net::ValueType::Bytes> {};
template <>
struct ArgOf<net::NetValue::Array> : PlainArg<net::NetValue::Array, net::ValueType::Array> {};
template <>
struct ArgOf<net::NetValue> {  // any value, checked by the method itself
  static bool Read(const net::NetValue& v, net::NetValue& out) {
    out = v;
    return true;
  }
};

template <class Tuple, size_t... I>
bool ReadArgs(const net::NetValue::Array& args, Tuple& out, std::index_sequence<I...>) {
  return (ArgOf<std::tuple_element_t<I, Tuple>>::Read(args[I], std::get<I>(out)) && ...);
}

// Reads args into a tuple of A...; false when the count or a type differs.
template <class... A>
bool ReadAll(const net::NetValue::Array& args, std::tuple<std::decay_t<A>...>& out) {
  if (args.size() != sizeof...(A)) return false;
  return ReadArgs(args, out, std::index_sequence_for<A...>{});
}

}  // namespace rpc_detail
}  // namespace orv
