#include "chartfamilies/state.h"
