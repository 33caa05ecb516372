#include "app/TheApp.h"

// Kept in a file of its own: only what names theApp links it in.
COrdovaApp theApp;
