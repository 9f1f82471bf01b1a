#include "wizard/state.h"
