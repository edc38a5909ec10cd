#include "calc/Calculation.h"
