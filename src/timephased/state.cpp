#include "timephased/state.h"
