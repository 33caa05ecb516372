#pragma once

// How many of the processors this program may run on are idle now: those
// it may run on less the threads of the whole system that are running or
// waiting to run at this moment, besides the caller's own; at least 1.
// Work split over threads asks it, so that on a busy machine it is not
// split further than the processors left to it: each thread costs its own
// setting up, which only pays where it runs beside the others.
int IdleProcessors();
