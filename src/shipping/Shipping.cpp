#include "shipping/Shipping.h"
