#pragma once

#include "game/content/level_file.h"
#include "game/content/level_geometry.h"

// Where a thorn lies on its road: the walks over the road that the level
// allows while the trap is open, and the trap's place that suits them all
// (level_geometry::fit_thorn). The level check refuses a road that cannot
// hold its trap, and the builder puts the trap there.
namespace Quillon::level_thorn_roads {

// The ways the hero can walk `road` with its trap still open, so that the
// trap stands between it and the checkpoint it walks to. A switch shuts every
// trap, so the hero must reach the road's near end without standing on one
// (nor crossing a river, which opens only to a switch); it never returns to
// a checkpoint it has taken, its start among them; a princess or a boss ends
// the level, so it never sets off from one; and a hero walking to a boss
// keeps its sensor on the whole way (the duel starts on the contact), so that
// walk asks nothing of the trap. Fights are taken as won: a walk counted
// here may be one no winning play makes, never the other way round.
level_geometry::ThornWalks open_walks(const LevelFile& level, const LevelRoad& road);

// The trap's place on a thorn road of a level whose names have been checked.
level_geometry::ThornFit fit(const LevelFile& level, const LevelRoad& road);

}  // namespace Quillon::level_thorn_roads
