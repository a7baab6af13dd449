#include "High.h"
