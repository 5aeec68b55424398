#pragma once
// The player character on foot: the humanoid with its animator, a rigid body that only turns by
// code, a capsule collider and a slightly larger trigger, an audio source for footsteps, the
// weapon pivot and the ThirdPersonController, tagged "Player".

#include "engine/core/Scene.h"

namespace content {

// Name of the character's root object.
inline constexpr const char* kPlayerCharacterName = "Player";
// The scene object the character is placed on when a scene has it.
inline constexpr const char* kSpawnPointName = "SpawnPoint";

engine::Prefab playerCharacterPrefab();
// Instantiates the character on the scene's "SpawnPoint" (its position and heading), or at the
// origin when the scene has none; entered from another scene, on "SpawnPoint <that scene>" where
// the scene has one.
engine::SceneObject& addPlayerCharacter(engine::Scene& scene);
engine::SceneObject& addPlayerCharacter(engine::Scene& scene, engine::Vec3 position, engine::Quat rotation);

}  // namespace content
