// The heap reserve: keeps the memory that pictures are decoded into inside the process, so that
// scene entries and battle set-ups never wait for the operating system to hand out fresh pages.
#pragma once

// Start-up, before anything large is allocated: sets the allocator to keep freed memory and
// takes the reserve, still untouched.
void heap_reserve_start();
// Once a frame, after its present: touches the next part of the reserve; when all of it has been
// touched it is given back to the allocator, which keeps it for the pictures.
void heap_reserve_step();
// The exit handler: gives back whatever is still held.
void heap_reserve_release();
// 1 while part of the reserve is still to be touched.
int heap_reserve_pending();
