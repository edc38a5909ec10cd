#include "calc/NumberFormat.h"
