#pragma once

// Kept only for the window layer's includes; the status message lives in core.
#include "core/StatusMessage.h"
