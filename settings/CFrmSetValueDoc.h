#pragma once

#include "settings/CFrmSetTermDoc.h"

// The document of the measured-value reset view: like the terminal settings
// view's, it holds nothing but the title.
class CFrmSetValueDoc : public CFrmSetTermDoc
{
};
