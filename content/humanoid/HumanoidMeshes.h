#pragma once
// Gives the humanoid's bone shapes mesh renderers: one shared mesh per shape size and one
// shared material per colour, so figures of one look draw instanced.

#include "engine/core/SceneObject.h"

namespace content {

// Adds a mesh renderer to every BoneShape under root that has none yet.
void attachShapeRenderers(engine::SceneObject& root);

}  // namespace content
