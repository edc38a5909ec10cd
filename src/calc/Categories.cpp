#include "calc/Categories.h"
