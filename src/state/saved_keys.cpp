#include "state/saved_keys.h"
