#pragma once

#include "model/COrdovaApp.h"

// The program's one instance. Only start-up names it; every part of the
// program below app/ is handed a COrdovaApp&.
extern COrdovaApp theApp;
