/*
 * Turns generated geometry into scene objects: makePiece creates the object with its tag, layer
 * and pose, and addVisual then puts a static renderer on it. Set the tag and layer before calling
 * addVisual, since the child made for a second renderer copies both at that moment and doesn't
 * follow later changes.
 */
#include "content/prefabs/WorldPiece.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

SceneObject& makePiece(Scene& scene, const std::string& name, const std::string& tag, const std::string& layerName,
                       PiecePose pose, Transform* parent) {
  SceneObject& o = scene.createObject(name, parent);
  o.setTag(tag);
  o.setLayer(pieceLayer(layerName));
  // The pose is local, so with a parent it is relative to that parent, and it can turn the piece
  // only about the vertical axis.
  o.transform().setLocalPosition(pose.position);
  o.transform().setLocalRotation(euler(0, pose.yawDegrees, 0));
  return o;
}

void addVisual(SceneObject& o, const Geometry& g, std::shared_ptr<Material> material, bool castShadows) {
  if (g.empty()) return;
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = g.positions;
  mesh->normals = g.normals;
  mesh->uvs = g.uvs;
  mesh->colors = g.colors;
  mesh->indices = g.indices;
  mesh->changed();
  // A second renderer on the same object goes on a child: one renderer per object.
  SceneObject* target = &o;
  if (o.getComponent<MeshRenderer>()) {
    target = &o.scene().createObject(o.name() + "Visual", &o.transform());
    target->setLayer(o.layer());
    target->setTag(o.tag());
  }
  auto& r = target->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
  r.castShadows = castShadows;
  r.setStatic(true);
}

}  // namespace content
