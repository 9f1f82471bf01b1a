#include "fieldvalues/state.h"
