#pragma once

#include "klib/Report.h"

// One tagged log line ("[E] ...", "[i] ...") with this source location.
#define FCACHE_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)
