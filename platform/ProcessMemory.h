#pragma once

// The program keeps the memory it frees for its next use instead of giving
// it back to the system at once. Memory that a process touches for the
// first time costs it a page fault for every 4 KB page (10 to 20 µs each on
// the virtual machines the program is measured on), and the system hands
// out memory afresh after every give-back: with the default rules a block
// of a megabyte or more goes back to the system when it is freed, so the
// graph shown after a file was read faults in all its arrays although the
// read freed as much a moment before. Called once at start-up, before the
// first large allocation.
void KeepFreedMemoryForReuse();
