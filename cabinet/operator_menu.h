// Operator menus: the setup, test and bookkeeping screens an arcade operator reaches by holding
// player 1's BUTTON3 and BUTTON4 during the attract cycle.
#pragma once

// The four screens (the list menu's kind).
enum OperatorScreen : int {
  OPERATOR_SETUP_MENU = 0,
  OPERATOR_MAIN_SETUP = 1,
  OPERATOR_TEST_MODE = 2,
  OPERATOR_DATA_READING = 3,
};

// Item ids; a setting's id is its offset in the settings store.
enum OperatorItem : int {
  OP_MAIN_SETUP = 1000,
  OP_TEST_MODE = 1001,
  OP_DATA_READING = 1002,
  OP_EXIT = 1003,
  OP_SET_DEFAULTS = 2004,
  OP_SAVE_AND_EXIT = 2005,
  OP_SCREEN_TEST = 3006,
  OP_JOYSTICK_TEST = 3007,
  OP_ROM_TEST = 3008,
  OP_RESET_DATA = 4008,
};

// Attract scenes, once per frame: when player 1 holds BUTTON3 and BUTTON4, runs the menus to
// their end and returns 1; otherwise 0.
int operator_menu_check();
// The menus' own frame loop: SETUP MENU first; on leaving, the settings are loaded again and
// the caller's scene name is restored.
void operator_menu_run();
// Shows a screen: its items, the cursor on the first, and for MAIN SETUP the stored settings.
void operator_menu_open(int screen);

// One frame of the menus, split for the loop and for tests: drawing the current screen, and the
// input of both players (0 when the operator has chosen to leave).
void operator_menu_draw();
int operator_menu_input();

// One frame of each hardware test's picture (their loops run inside the menus).
void screen_test_draw();
void joystick_test_draw();
