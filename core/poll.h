// The per-frame input step every scene shares: the devices sampled into the button table, then
// the touch gamepad drawn over the finished frame.
#pragma once

// Once per frame, after the frame is drawn and before sys_present. Returns 1.
int sys_poll_input();
