#pragma once
// The building kit of the free-roam maps. Scenery pieces go into square
// chunks of the map, each merged into one mesh per material on its first
// frame (so a chunk out of view is culled whole and one in view costs a draw
// per material); colliders live on objects of their own beside the scenery.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace orv {

class Material;
class Mesh;

class MapKit {
 public:
  // `root`: the map's object; `chunk`: the side of a chunk in metres.
  MapKit(GameObject* root, float chunk = 120);

  GameObject* root() const { return root_; }
  GameObject* colliders() const { return colliders_; }

  // A box of scenery centred at `center` (world), turned `yaw` degrees.
  void Box(Vector3 center, Vector3 size, Color color, float yaw = 0, float gloss = 0.15f);
  // The four sides of a box without its top and bottom: bands round a
  // building (windows, shop fronts) that nobody sees from above or below.
  void Band(Vector3 center, Vector3 size, Color color, float gloss = 0.7f);
  // Any mesh at a world pose.
  void Piece(const std::shared_ptr<Mesh>& mesh, Color color, Vector3 at, Vector3 scale = {1, 1, 1},
             Quaternion rotation = {}, float gloss = 0.15f);
  // A painted line on the ground (just above y) between two (x, z) points.
  void Stripe(Vector2 from, Vector2 to, float width, Color color, float y = 0);
  // A dashed painted line: `dash` painted, `gap` bare.
  void Dashes(Vector2 from, Vector2 to, float width, float dash, float gap, Color color,
              float y = 0);
  // A flat slab of surface (road, pavement, grass) with its top at `top`.
  void Slab(Vector2 center, Vector2 size, float top, float thickness, Color color, float yaw = 0);

  // A static box collider (no scenery). `tag` marks what it is.
  GameObject* Solid(Vector3 center, Vector3 size, float yaw = 0, const char* tag = nullptr);
  // A static box collider turned about the x axis too (ramps).
  GameObject* SolidTilted(Vector3 center, Vector3 size, float yaw, float pitch);
  // Scenery and collider at once.
  void SolidBox(Vector3 center, Vector3 size, Color color, float yaw = 0);

  // An empty object at a world pose (markers, places).
  GameObject* Marker(GameObject* parent, const char* name, Vector3 at, float yaw = 0);

  // The ground: one collider with its top at 0 over `size`, and its grass
  // (top at `grassTop`).
  void Ground(Vector2 size, float grassTop, Color grass);
  // The parent of the money spots, a MoneyPos marker at each (x, z) at height y.
  GameObject* MoneySpots(const std::vector<Vector2>& spots, float y);

  // Adds the merger to every chunk; call once the scenery is in.
  void Finish();

  // Shared meshes of the kit.
  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Cylinder();
  static std::shared_ptr<Mesh> Sides();
  static std::shared_ptr<Mesh> Top();  // the top face only

 private:
  GameObject* ChunkAt(Vector3 p);
  GameObject* LastPiece() const { return last_; }

  GameObject* root_;
  GameObject* scenery_;
  GameObject* colliders_;
  float chunk_;
  std::map<std::pair<int, int>, GameObject*> chunks_;
  std::vector<GameObject*> slabs_;
  GameObject* last_ = nullptr;
};

}  // namespace orv
