// What a tank does to itself on the pixel terrain and under fire: slope and barrel arc, driving,
// aiming, charging, dropping, falling and settling, damage, item effects and the turn hooks.
#pragma once

#include "battle/tank_state.h"

// Sounds of driving, aiming and charging.
constexpr int SFX_TANK_DRIVE = 263;
constexpr int SFX_TANK_AIM = 277;
constexpr int SFX_TANK_CHARGE = 279;

// --- Driven by the battle control and the CPU ---
// One pixel of driving in the facing direction; 0 when the tank could not move.
int tank_step(TankRecord* t);
// LEFT/RIGHT: faces f; steps when it already faced f, otherwise turns on the spot.
void tank_turn(TankRecord* t, int f);
// Moves the barrel one degree: dir 0 raises (UP), 1 lowers (DOWN); 0 while the aim is locked.
int tank_aim(TankRecord* t, int dir);
// One frame of power charging; 0 once the power is past 130.
int tank_charge(TankRecord* t);
// Points the barrel at a random angle of its arc (after every landing).
void tank_random_barrel(TankRecord* t);

// --- Terrain following ---
// Reads the ground 3 pixels ahead: slope, pitch and picture; returns the pitch.
int tank_update_slope(TankRecord* t);
// The barrel's allowed arc from the kind's arc and the slope, then the clamp.
void tank_update_arc(TankRecord* t);
// Brings the barrel into its arc; 1 when it had to be moved.
int tank_clamp_barrel(TankRecord* t);
// 1 when the tank's own pixel is ground.
int tank_in_ground(const TankRecord* t);
// Free fall from prev_y.
void tank_start_fall(TankRecord* t);
// Puts the tank on the first ground below prev_y; falls (0) when there is none down to 770.
int tank_drop_to_ground(TankRecord* t);
// After the ground may have changed: 1 when the tank starts falling.
int tank_settle(TankRecord* t);
// tank_settle for every tank of every active slot (craters, sinking ground).
void tank_settle_all();
// One frame of free fall, with the camera following and the landing.
void tank_fall_step(TankRecord* t);

// --- Damage and effects ---
// Damage scaled by defence, with the rising number; 1 unless the tank was just destroyed in a
// draw (the result of tank_destroy).
int tank_damage(TankRecord* t, int amount);
// The tank is destroyed; returns player_on_tank_destroyed's result (1 when already destroyed).
int tank_destroy(TankRecord* t);
// Poisons the tank unless it is below 30 % of its hit points; 1 when poisoned.
int tank_poison(TankRecord* t);
void tank_immobilize(TankRecord* t);
void tank_lock_aim(TankRecord* t);
void tank_boost_power(TankRecord* t);
void tank_double_move(TankRecord* t);
// Clears aim lock, immobility and power boost (not the double move).
void tank_cure(TankRecord* t);
// Clears the poison; 1 when it was set.
int tank_cure_poison(TankRecord* t);

// --- Turn hooks ---
// Every turn start: the poison bites (1) or wears off below 30 % (0); 0 when not poisoned.
int tank_poison_tick(TankRecord* t);
// Before a new turn is chosen: every standing tank back to idle, danger or poisoned.
void tank_refresh_states();
// At the start of the owner's turn: move points, item use cleared, effect counters down.
void tank_begin_own_turn(TankRecord* t);
