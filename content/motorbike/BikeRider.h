#pragma once
// The rider seated on a motorbike: the game's humanoid with its ragdoll, the rider animation
// component, and the targets on the bike its hands and feet hold, with the four full-body
// wheelie poses.

#include "engine/core/SceneObject.h"

namespace content {

struct BikeRiderParts {
  engine::SceneObject* rider;     // the seated figure (BikeControl::PlayerOnMoto)
  engine::Transform* mainBody;    // visual body the rider sits on
  engine::Transform* handleLeft;  // grips on the handlebar
  engine::Transform* handleRight;
  engine::Transform* pegLeft;  // foot pegs
  engine::Transform* pegRight;
  engine::Transform* lookAhead;  // the crash look-ahead point at the nose
  engine::Transform* bikeRoot;
  // Where the bike's layout origin (on the ground below the centre of mass) lies in the visual
  // body's space: layout points are this plus (x, height, z).
  engine::Vec3 layoutOrigin{0};
};

// Builds the figure on parts.rider and the poses under the visual body.
// A seated figure's ragdoll starts switched off (kinematic bodies, colliders off), as the seat
// keeps it: live ragdoll shapes inside the bike's body would kick the bike on the first step it
// is shown in.
void seatRagdollOff(engine::SceneObject& figure);
void buildBikeRider(const BikeRiderParts& parts);

}  // namespace content
