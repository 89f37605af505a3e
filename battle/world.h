// The battle world taken as a whole: what it holds for one battle, cleared away in one step.
#pragma once

// The end of a battle (and before a map is loaded): every shell in flight, explosion, shield,
// fire, cloud, mine and crate gone, the beam stopped, sudden death over and the ground picture's
// pixels let go (the picture itself goes with the sprite cache at the next scene entry). What
// the world keeps for the whole run stays: the wind's force and step, the sky's colour, the
// object records' own settings.
void world_clear();
