#pragma once
// The part templates the catalogue names (spoilers, rims, hoods, exhausts,
// grills) as code-built meshes, the sticker textures, and the player's car
// templates: "PlayerCar" (the driven car with its body, dressed from the save)
// and "GarageCar" (the garage's car with its switchable pieces).
#include <memory>
#include <string>

#include "platform/render/texture2d.h"

namespace orv {

// Registers every template; safe to call more than once.
void RegisterCatalogueTemplates();
// A sticker texture by its catalogue name, made on first use; null for an
// unknown name.
std::shared_ptr<Texture2D> StickerTexture(const std::string& name);

}  // namespace orv
