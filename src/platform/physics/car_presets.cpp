/*
 * Reads car parameter sets from JSON and hands them out by index. Tables pair JSON keys with float
 * members so that generic readers can fill a struct, while ReadPreset handles strings, nested
 * objects and lists by hand. The readers report bad data by throwing and LoadJson catches, so a
 * load either replaces the whole list or leaves it as it was. The constructor and a successful
 * load both leave at least one preset, which Get needs for its fallback.
 */
#include "platform/physics/car_presets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/core/debug.h"

namespace orv {

namespace {

using Json = nlohmann::json;

// A float field without a row here cannot be set from JSON: its key is reported as unknown and the
// default stays.
const std::pair<const char*, float CarParams::*> kCarFloats[] = {
    {"mass", &CarParams::mass},
    {"wheelbase", &CarParams::wheelbase},
    {"track", &CarParams::track},
    {"hardpointHeight", &CarParams::hardpointHeight},
    {"suspensionTarget", &CarParams::suspensionTarget},
    {"dampingRatio", &CarParams::dampingRatio},
    {"tyreFriction", &CarParams::tyreFriction},
    {"rollInfluence", &CarParams::rollInfluence},
    {"maxSteerAngle", &CarParams::maxSteerAngle},
    {"highSpeedSteer", &CarParams::highSpeedSteer},
    {"steerSpeed", &CarParams::steerSpeed},
    {"counterSteerAssist", &CarParams::counterSteerAssist},
    {"maxEngineTorque", &CarParams::maxEngineTorque},
    {"idleRpm", &CarParams::idleRpm},
    {"redlineRpm", &CarParams::redlineRpm},
    {"launchRpm", &CarParams::launchRpm},
    {"engineBrakeTorque", &CarParams::engineBrakeTorque},
    {"reverseRatio", &CarParams::reverseRatio},
    {"finalDrive", &CarParams::finalDrive},
    {"efficiency", &CarParams::efficiency},
    {"shiftUpRpm", &CarParams::shiftUpRpm},
    {"shiftDownRpm", &CarParams::shiftDownRpm},
    {"shiftTime", &CarParams::shiftTime},
    {"frontDrive", &CarParams::frontDrive},
    {"brakeForce", &CarParams::brakeForce},
    {"brakeFrontShare", &CarParams::brakeFrontShare},
    {"handbrakeForce", &CarParams::handbrakeForce},
    {"handbrakeGrip", &CarParams::handbrakeGrip},
    {"dragArea", &CarParams::dragArea},
    {"rollingResistance", &CarParams::rollingResistance},
    {"nosTorqueFactor", &CarParams::nosTorqueFactor},
    {"nosDuration", &CarParams::nosDuration},
    {"nosRecharge", &CarParams::nosRecharge},
    {"holdSpeed", &CarParams::holdSpeed},
};

const std::pair<const char*, float AxleParams::*> kAxleFloats[] = {
    {"suspensionDistance", &AxleParams::suspensionDistance},
    {"radius", &AxleParams::radius},
    {"camber", &AxleParams::camber},
    {"grip", &AxleParams::grip},
    {"antiRoll", &AxleParams::antiRoll},
};

const std::pair<const char*, float TyreCurve::*> kTyreFloats[] = {
    {"peakSlip", &TyreCurve::peakSlip},
    {"slideGrip", &TyreCurve::slideGrip},
    {"slideSlip", &TyreCurve::slideSlip},
};

// Searches the table by name and writes through the member pointer. False means the key is not in
// this table and nothing was written, so the caller can try other meanings; a known key with a
// non-number throws. Integers pass, so 1050 is stored as 1050.0f.
template <typename T, std::size_t N>
bool ReadFloat(const std::pair<const char*, float T::*> (&table)[N], const std::string& key,
               const Json& value, T& into) {
  for (const auto& [name, member] : table) {
    if (key != name) continue;
    if (!value.is_number()) throw std::runtime_error("'" + key + "' must be a number");
    into.*member = value.get<float>();
    return true;
  }
  return false;
}

// Keys left out keep the value already in the target, so a preset may give just the camber of an
// axle. An unknown key only warns, while a wrong type rejects the load.
template <typename T, std::size_t N>
void ReadObject(const std::pair<const char*, float T::*> (&table)[N], const Json& obj, T& into,
                const std::string& where) {
  if (!obj.is_object()) throw std::runtime_error("'" + where + "' must be an object");
  for (const auto& [key, value] : obj.items()) {
    if (!ReadFloat(table, key, value, into))
      Debug::LogWarning("Car presets: unknown field '" + where + "." + key + "' ignored");
  }
}

Vector3 ReadVector3(const Json& v, const std::string& key) {
  if (!v.is_array() || v.size() != 3) throw std::runtime_error("'" + key + "' must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Starts from default CarParams, not from the built-in entry of the same name, so a file's sporty
// preset must repeat any sporty value it wants.
CarParams ReadPreset(const Json& j) {
  if (!j.is_object()) throw std::runtime_error("each preset must be an object");
  CarParams p;
  for (const auto& [key, value] : j.items()) {
    if (ReadFloat(kCarFloats, key, value, p)) continue;
    if (key == "name") {
      p.name = value.get<std::string>();
    } else if (key == "front") {
      ReadObject(kAxleFloats, value, p.front, key);
    } else if (key == "rear") {
      ReadObject(kAxleFloats, value, p.rear, key);
    } else if (key == "tyre") {
      ReadObject(kTyreFloats, value, p.tyre, key);
    } else if (key == "centerOfMass") {
      p.centerOfMass = ReadVector3(value, key);
    } else if (key == "gearRatios") {
      p.gearRatios = value.get<std::vector<float>>();
      if (p.gearRatios.empty()) throw std::runtime_error("'gearRatios' needs at least one gear");
    } else if (key == "torqueCurve") {
      // Default points must go first, or the file's points would be appended to them. A null or
      // empty list skips the loop and is caught by the check after it.
      p.torqueCurve.clear();
      for (const Json& pt : value) {
        if (!pt.is_array() || pt.size() != 2)
          throw std::runtime_error("'torqueCurve' points must be [rpm, share]");
        p.torqueCurve.push_back({pt[0].get<float>(), pt[1].get<float>()});
      }
      if (p.torqueCurve.empty()) throw std::runtime_error("'torqueCurve' needs points");
    } else {
      Debug::LogWarning("Car presets: unknown field '" + key + "' ignored");
    }
  }
  return p;
}

}  // namespace

CarPresets::CarPresets() {
  // Presets set only what differs from the CarParams defaults, so normal sets nothing. Their order
  // in presets_ is the index callers use.
  CarParams normal;
  CarParams sporty;
  sporty.name = "sporty";
  sporty.maxEngineTorque = 160.0f;
  sporty.tyreFriction = 1.15f;
  sporty.suspensionTarget = 0.4f;
  sporty.dampingRatio = 0.55f;
  sporty.front.antiRoll = sporty.rear.antiRoll = 9000.0f;
  CarParams drift;
  drift.name = "drift";
  drift.maxEngineTorque = 160.0f;
  drift.maxSteerAngle = 30.0f;
  drift.highSpeedSteer = 0.5f;
  drift.handbrakeGrip = 0.5f;
  drift.counterSteerAssist = 0.9f;
  drift.tyre.slideGrip = 0.8f;
  presets_ = {normal, sporty, drift};
}

bool CarPresets::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("Car presets: cannot open " + path + ", using the built-in presets");
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return LoadJson(buf.str(), path);
}

bool CarPresets::LoadJson(std::string_view text, std::string_view source) {
  try {
    // Syntax errors, a missing presets key and the readers' own exceptions all end in the catch
    // below, since the library's exceptions derive from std::exception.
    Json doc = Json::parse(text);
    const Json& list = doc.at("presets");
    if (!list.is_array() || list.empty()) throw std::runtime_error("'presets' must be a list");
    // Collected aside and moved in once all have parsed: if the third preset throws, the first two
    // are dropped with it.
    std::vector<CarParams> loaded;
    for (const Json& p : list) loaded.push_back(ReadPreset(p));
    presets_ = std::move(loaded);
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("Car presets: " + std::string(source) + " rejected (" + e.what() +
                    "), using the built-in presets");
    return false;
  }
}

// The reference points into presets_, so a later successful load invalidates it.
const CarParams& CarPresets::Get(int index) const {
  if (index < 0 || index >= count()) {
    Debug::LogWarning("Car presets: no preset " + std::to_string(index) + ", using preset 0");
    return presets_.front();
  }
  return presets_[static_cast<std::size_t>(index)];
}

}  // namespace orv
